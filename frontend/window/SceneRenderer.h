#pragma once
// Draws the host's node tree, generically: nothing here knows a window of the game.
//
// Order, as the engine draws: first the world, then the screen-space root canvases by sorting
// order (the tree order among equals), each tree depth-first: a node's graphics in component
// order, then its children. Only active nodes and enabled graphics draw. A scroll rect clips its
// content to its viewport.
//
// The world is seen through the active camera (Camera::Active): skeletons as cars, mesh renderers
// with a size as their box's top face (track, ground, scenery), other mesh renderers as labelled
// shapes, lines and trails as polylines, particle systems as bursts, labels and images outside any
// canvas, and world-space canvases. They draw by sorting group (SortingGroup.h) first, then far to
// near (the tree order among equals). Without a camera, world points map to the screen as the
// touch routing maps them (x and y in pixels), so what is drawn is where a finger reaches it.
#include "platform/Math.h"
#include "frontend/window/GraphicPainter.h"
#include "frontend/window/Painter.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Camera;
class Host;
class Node;
class TextCache;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, TextCache& text, Vec2 screen);

    // Records one frame of the tree (GetPainter submits it to the current target).
    void Draw(Host& host);
    // Target pixels per screen pixel: the window's size over the game's screen (1 by default).
    void SetScale(float scale);
    float Scale() const { return scale_; }

    // What this frame drew, in draw order: each node with a graphic or shape and its screen box
    // (SDL pixels). Valid until the tree changes.
    struct Drawn {
        Node* node;
        SDL_FRect box;
    };
    const std::vector<Drawn>& DrawnNodes() const { return drawn_; }
    // The topmost drawn node whose box holds the screen point (y up), or nullptr.
    Node* DrawnAt(Vec2 screen) const;

    Painter& GetPainter() { return painter_; }
    GraphicPainter& Graphics() { return graphics_; }
    TextCache& Text() { return text_; }
    SDL_FPoint ToTarget(Vec2 screen) const { return {screen.x * scale_, (screen_.y - screen.y) * scale_}; }
    // A world point through the last frame's world camera, in target pixels; false when it is
    // behind the camera.
    bool ProjectWorld(Vec3 world, SDL_FPoint& out) const { return Project(world, worldCamera_, out); }
    int64_t Frame() const { return frame_; }

    static constexpr Color Background{0.13f, 0.15f, 0.19f, 1};

private:
    struct Walk {
        const Camera* camera = nullptr; // projects the canvas (null: world x and y are pixels)
        PaintState paint;
    };
    // One thing of the world to draw: a node's shapes and graphics, or a world-space canvas.
    struct WorldItem {
        Node* node;
        bool canvas;
        int order;   // its sorting group's
        float depth; // distance in front of the camera
    };
    void CollectWorld(Node& node);
    void DrawWorldItem(const WorldItem& item);
    void DrawBoxTop(Node& node, Vec3 size, const Camera* camera);
    void DrawPolyline(Node& node, const Camera* camera);
    float PixelsPerUnit(Vec3 at, const Camera* camera) const;
    void VisitUi(Node& node, Walk walk);
    void DrawNodeGraphics(Node& node, const Walk& walk);
    void DrawWorldShape(Node& node, const Camera* camera, bool onRect);
    bool ProjectRect(const Node& node, const Camera* camera, Quad& quad) const;
    bool Project(Vec3 world, const Camera* camera, SDL_FPoint& out) const;
    void CollectHoles(const Node& node, const Camera* camera);
    const Camera* FindWorldCamera(const Host& host) const;

    Painter painter_;
    TextCache& text_;
    GraphicPainter graphics_;
    Vec2 screen_;
    float scale_ = 1;
    const Camera* worldCamera_ = nullptr;
    Node* pressed_ = nullptr;
    int64_t frame_ = 0;
    std::vector<Node*> canvases_;
    std::vector<WorldItem> world_;
    std::vector<Drawn> drawn_;
    std::vector<SDL_FRect> holes_;
};

} // namespace Platform
