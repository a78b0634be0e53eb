/*
 * Adds a debug picture on top of a recorded scene: world line segments as thin quads, and a text
 * panel about the node under the pointer. Both go through the renderer's Painter, so DrawLines and
 * Draw belong after SceneRenderer::Draw, whose Begin empties the recording, and before
 * Painter::Submit. Draw tests the shown flag; DrawLines does not and draws whatever segments are
 * listed.
 */
#include "frontend/window/NodeOverlay.h"

#include "platform/DebugLines.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {

namespace {
constexpr int LinePixels = 30;
constexpr Color Highlight{1, 0.85f, 0.2f, 1};
} // namespace

void NodeOverlay::Toggle() {
    shown_ = !shown_;
    DebugLines::SetRecording(shown_);
}

void NodeOverlay::DrawLines(SceneRenderer& renderer, const Host& host) {
    DrawGizmos(host);
    Painter& painter = renderer.GetPainter();
    // At least one pixel wide: at scale 0.2 the width would be 0.6, so 1 is taken and half is 0.5.
    const float half = std::max(1.0f, DebugLinePixels * renderer.Scale()) * 0.5f;
    for (const DebugSegment& segment : DebugLines::Segments()) {
        SDL_FPoint a, b;
        // One end that cannot be projected drops the whole segment; it is not cut at the camera.
        if (!renderer.ProjectWorld(segment.from, a) || !renderer.ProjectWorld(segment.to, b)) continue;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Ends that coincide on screen give no direction, and the division below would be by zero.
        if (length <= 0) continue;
        // Across the segment, half the line's width either side.
        const float nx = -(b.y - a.y) / length * half, ny = (b.x - a.x) / length * half;
        const Quad quad{{{a.x - nx, a.y - ny}, {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}}};
        painter.FillQuad(quad, segment.color);
    }
    // Without this the same segments would be drawn again next time and the list would keep
    // growing.
    DebugLines::Clear();
}

std::string NodeOverlay::Components(const Node& node) {
    std::string text;
    for (size_t i = 0; i < node.ComponentCount(); ++i) text += (i > 0 ? ", " : "") + node.ComponentAt(i)->ClassName();
    return text.empty() ? "(no components)" : text;
}

std::vector<std::string> NodeOverlay::Describe(const SceneRenderer& renderer, const PointerRouter& router, Vec2 screen) {
    std::vector<std::string> lines;
    const Node* node = renderer.DrawnAt(screen);
    char where[64];
    std::snprintf(where, sizeof where, "at %.0f, %.0f", screen.x, screen.y);
    lines.emplace_back(where);
    if (node == nullptr) {
        lines.emplace_back("nothing drawn here");
        return lines;
    }
    lines.push_back(node->Path());
    lines.push_back(Components(*node));
    const Node* touched = router.TopmostAt(screen);
    // The touch line appears only when drawing and touch disagree; a null result here means no UI
    // node takes the touch.
    if (touched != node) lines.push_back("a touch here reaches " + (touched != nullptr ? touched->Path() : std::string("no UI (the world)")));
    return lines;
}

void NodeOverlay::Draw(SceneRenderer& renderer, const PointerRouter& router, Vec2 screen, bool inside) {
    if (!shown_) return;
    Painter& painter = renderer.GetPainter();
    TextCache& text = renderer.Text();
    const float s = renderer.Scale();
    // A node can have several boxes in the list, one for its graphics and one for its shape, and
    // each gets an outline.
    if (inside)
        for (const SceneRenderer::Drawn& d : renderer.DrawnNodes())
            if (d.node == renderer.DrawnAt(screen)) painter.Outline(d.box, Highlight, std::max(1.0f, 4 * s));
    std::vector<std::string> lines = inside ? Describe(renderer, router, screen) : std::vector<std::string>{"F1: the pointer is outside the screen"};
    const int pixels = TextCache::ClampPixels(LinePixels * s);
    const float lineHeight = static_cast<float>(text.LineSkip(pixels));
    // Wider than the screen on purpose of covering its full width; the 24 * s is the 12 * s margin
    // above the text and the same below.
    painter.FillRect({0, 0, 1e5f, lineHeight * static_cast<float>(lines.size()) + 24 * s}, {0, 0, 0, 0.78f});
    float y = 12 * s;
    for (const std::string& line : lines) {
        // A line without a texture is skipped but still takes its height, so the others keep their
        // places.
        if (const TextCache::Texture* t = text.Get(line, pixels))
            painter.Texture(t->texture, {16 * s, y, static_cast<float>(t->width), static_cast<float>(t->height)}, Highlight);
        y += lineHeight;
    }
}

} // namespace Platform
