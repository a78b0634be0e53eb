#pragma once
// What the terminal shows of the UI: the visible windows of the layers Normal, Fixed, PopUp and
// Other in draw order; under each window, in draw order, a line per active label with text and a
// line per control a finger can use, the controls numbered 1 to n down the screen. Lines read in
// the player's words (TerminalLabels): node names show only where nothing else names a control.
//
// Only the node trees under the layer roots, the platform's controls and pointer handlers and the
// window manager's visible set are read, so any window shows without code of its own.
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class PointerRouter;
}

namespace Quarvel {

struct TerminalControl {
    int number = 0;
    Platform::Handle<Platform::Node> node;
    std::string path;    // from the window's root, the root's name first
    std::string caption; // the first label under it that no nested control owns; empty for none
    std::string label;   // what the line calls it: its caption, or what it is for ("empty cell")
    bool press = false;  // a click or pointer-down handler
    bool drag = false;   // a drag source
    bool drop = false;   // a drop target
    bool disabled = false;
    bool covered = false; // a tap at its centre reaches another handler
    bool windowCovered = false; // so are all its window's: the window's heading says it once
    int toggle = -1;      // a toggle's state: 1 on, 0 off; -1 for no toggle

    // "3) Music [on]", "4) drag: Engine level 2", "5) drop: empty cell", "6) OK (covered)".
    std::string Line() const;
    // Its caption, its label or its node name, exactly.
    bool Named(std::string_view name) const;
};

class TerminalScreen {
public:
    // The screen as it is now (empty before the window manager exists). Positions are read as
    // laid out: rebuild the layout first when it may be stale.
    static TerminalScreen Capture(const Platform::PointerRouter& pointers);

    struct ShownWindow {
        const char* layer;
        Platform::Node* root;
    };
    // The roots of the visible windows, in screen order.
    static std::vector<ShownWindow> VisibleWindows();

    const std::vector<TerminalControl>& Controls() const { return controls_; }
    // The visible window roots, in screen order.
    std::vector<Platform::Node*> Windows() const;
    // The lines below the header, each ending in a newline.
    const std::string& Body() const { return body_; }

    // The node at a path from a visible window's root ("UI_Setting/Panel/E_CloseButton"), if it is
    // active; nullptr otherwise.
    Platform::Node* FindPath(std::string_view path) const;
    // The node's path from the window root it is under, or its full path outside every window.
    static std::string PathOf(const Platform::Node& node);
    // The node a touch on `node` delivers H to, as the pointer routing finds it: itself or the
    // nearest node above with an H that receives events; nullptr for none.
    template <class H>
    static Platform::Node* Receiver(Platform::Node* node) {
        for (Platform::Node* n = node; n != nullptr; n = n->Parent())
            for (size_t i = 0; i < n->ComponentCount(); ++i)
                if (Platform::Component* c = n->ComponentAt(i); dynamic_cast<H*>(c) != nullptr && Receives(*c)) return n;
        return nullptr;
    }
    // Alive, and enabled and active when it is a behaviour.
    static bool Receives(const Platform::Component& c);

private:
    struct Walk;
    // While the world is shown: the income label and the car's widget, after the windows.
    static void CaptureWorld(TerminalScreen& screen, const Platform::PointerRouter& pointers);

    std::vector<Platform::Handle<Platform::Node>> windows_;
    std::vector<TerminalControl> controls_;
    std::string body_;
};

} // namespace Quarvel
