#pragma once
// The designers' overlay (F1): the node drawn topmost under the pointer, outlined, with its path
// and components in a panel at the top of the screen, and the node a touch there would reach
// when that is another one; and the world's debug lines (DebugLines), which are recorded only
// while the overlay shows. Built fresh each frame while shown; the game's frames do not pay it.
#include "platform/Math.h"

#include <string>
#include <vector>

namespace Platform {

class Host;
class Node;
class PointerRouter;
class SceneRenderer;

class NodeOverlay {
public:
    bool Shown() const { return shown_; }
    // Shown, it records the debug lines; hidden, it drops them.
    void Toggle();

    // The overlay's lines for the point (empty when nothing is drawn there).
    static std::vector<std::string> Describe(const SceneRenderer& renderer, const PointerRouter& router, Vec2 screen);
    // The components of a node by their engine names: "RectTransform, Image, Button".
    static std::string Components(const Node& node);
    void Draw(SceneRenderer& renderer, const PointerRouter& router, Vec2 screen, bool inside);
    // The tree's outlines (DrawGizmos) and the lines added since the last picture, through the
    // world's camera of the renderer's last frame; the list is empty afterwards.
    static void DrawLines(SceneRenderer& renderer, const Host& host);
    static constexpr float DebugLinePixels = 3;

private:
    bool shown_ = false;
};

} // namespace Platform
