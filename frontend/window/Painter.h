#pragma once
// Drawing primitives on the screen's target, in SDL's pixels (y down): quads, rectangles,
// outlines, discs, sectors and text textures, all blended, with a clip stack.
//
// A frame is recorded, not drawn: Submit hands it to SDL, and Unchanged tells whether it is the
// frame submitted before, so that a window whose picture did not change need not be rasterised
// and shown again. Buffers are kept between frames, so a steady frame allocates nothing.
#include "platform/Math.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Platform {

// A screen quad in the corner order of RectTransform: bottom-left, top-left, top-right,
// bottom-right (as the node sees them; on screen they may be turned).
struct Quad {
    SDL_FPoint p[4];
    SDL_FRect Bounds() const;
    SDL_FPoint Center() const { return {(p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f}; }
    // The point at fractions (u, v) of the quad, u along bottom-left to bottom-right, v upwards.
    SDL_FPoint At(float u, float v) const;
};

SDL_Color ToSdl(Color color);

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
    SDL_Renderer* Renderer() const { return renderer_; }

    void Clear(Color color);
    void FillQuad(const Quad& quad, Color color);
    void FillRect(const SDL_FRect& rect, Color color);
    void Outline(const SDL_FRect& rect, Color color, float thickness);
    void FillDisc(SDL_FPoint center, float radius, Color color);
    // A pie piece of the quad from `origin` (fractions of the quad) sweeping `fraction` of a turn
    // from the angle `start` (radians, counter-clockwise from the quad's right), clockwise or not.
    void FillSector(const Quad& quad, SDL_FPoint origin, float start, float sweep, bool clockwise, Color color);
    void Texture(SDL_Texture* texture, const SDL_FRect& dest, Color tint);

    // Clips to the intersection of `rect` with the current clip; Pop restores the previous.
    void PushClip(const SDL_FRect& rect);
    void PopClip();
    bool ClipEmpty() const;

    // Starts recording a frame (the clip stack empty).
    void Begin();
    // Whether the recorded frame is the one submitted last.
    bool Unchanged() const;
    // Draws the recorded frame with SDL and keeps it as the last submitted.
    void Submit();
    // Forgets the last submitted frame: the next one counts as changed.
    void Invalidate() { submitted_.valid = false; }

private:
    // Every field four or eight bytes, no padding: frames compare bytewise.
    struct Command {
        enum Kind : uint32_t { Clear, Geometry, Rect, Texture, Clip, NoClip };
        SDL_Texture* texture = nullptr;
        Kind kind = Clear;
        SDL_Color color{};
        SDL_FRect rect{};
        int32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool valid = false;
        bool operator==(const Frame& other) const;
    };
    void Geometry(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void ApplyClip();
    void Run(const Command& command);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    Frame recording_, submitted_;
};

} // namespace Platform
