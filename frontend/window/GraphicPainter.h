#pragma once
// Draws the graphics of one UI node as the engine would: an image's sprite as its colour (and
// caption, its text as the sprite set shows it), fill amount and method for filled images, the
// dim of an inverse mask with its holes cut out, labels as text in their colour, size and
// alignment, inline sprites by their alt text, a toggle's state. Pressed controls darken; controls that cannot be used, and what lies under
// them, are dimmed.
//
// Layouts of labels are kept per label and reused while its text, size and width stay the same;
// the shown captions of sprites per sprite, while the sprite set's texts stay the same.
#include "platform/Graphics.h"
#include "frontend/window/Painter.h"
#include "frontend/window/TextLayout.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform {

class Node;
class TextCache;
class Toggle;

// How the walk above a node reaches it.
struct PaintState {
    bool dimmed = false;  // under a control that cannot be used
    bool pressed = false; // the node is the press target of the held finger
};

class GraphicPainter {
public:
    GraphicPainter(Painter& painter, TextCache& text) : painter_(painter), text_(text) {}

    // With `holes` (screen rectangles), the image is an inverse mask's dim: drawn around them.
    void DrawImage(const Image& image, const Quad& quad, const PaintState& state, const std::vector<SDL_FRect>* holes = nullptr);
    void DrawLabel(const TextLabel& label, const Quad& quad, float scale, const PaintState& state);
    void DrawToggleState(const Toggle& toggle, const Quad& quad, const PaintState& state);
    // Text centred in `box` at `pixels`, for captions and names.
    void DrawCaption(std::string_view text, const SDL_FRect& box, int pixels, Color color);
    // The label's layout at that size and width (cached).
    const TextBlock& Layout(const TextLabel& label, int pixels, float width);
    // The stand-in caption drawn on the sprite's pictures: its text as the sprite set shows it
    // (cached).
    const std::string& Caption(const Sprite& sprite);

    void SetFrame(int64_t frame) { frame_ = frame; }
    // Target pixels per screen pixel, for the sizes given in screen pixels.
    void SetScale(float scale) { scale_ = scale; }
    // Forgets the layouts of labels not drawn in the last `frames` frames.
    void Sweep(int64_t frames);

    // The colour an image is filled with, before its alpha groups and state.
    static Color ImageColor(const Image& image, bool& placeholder);

private:
    void DrawMasked(const SDL_FRect& area, const std::vector<SDL_FRect>& holes, Color color);
    void DrawFilled(const Image& image, const Quad& quad, Color color);
    void DrawPieces(const TextBlock& block, float x, float y, Color color);

    struct CachedLayout {
        int64_t instanceId = 0;
        std::string source;
        int pixels = 0;
        int width = 0;
        int maxVisible = 0;
        bool rich = true;
        TextAlignment alignment = TextAlignment::Left;
        uint64_t texts = 0; // the sprite set's generation of texts
        int64_t usedFrame = 0;
        TextBlock block;
    };
    struct CachedCaption {
        uint64_t texts = 0;
        std::string source;
        std::string shown;
        int64_t usedFrame = 0;
    };

    Painter& painter_;
    TextCache& text_;
    std::unordered_map<const TextLabel*, CachedLayout> layouts_;
    std::unordered_map<const Sprite*, CachedCaption> captions_;
    std::vector<float> xs_, ys_;
    int64_t frame_ = 0;
    float scale_ = 1;
};

Color Tinted(Color color, const PaintState& state);

} // namespace Platform
