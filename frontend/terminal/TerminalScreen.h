#pragma once
// What the terminal shows of the UI: the visible windows of the layers Normal, Fixed, PopUp and
// Other in draw order; under each window, in draw order, a line per active label with text and a
// line per control a finger can use, each with the number the session gave it (TerminalNumbers).
// Lines read in the player's words (TerminalLabels): node names show only where nothing else names
// a control. A board cell and the part it holds are one control: the cell takes drops, and a drag
// of the cell moves its part.
//
// While the test advert plays, the screen opens with its count-down and its one control, Close.
//
// Only the node trees under the layer roots, the platform's controls and pointer handlers and the
// window manager's visible set are read, so any window shows without code of its own.
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class PointerRouter;
}

namespace Quarvel {

class TerminalNumbers;

struct TerminalControl {
    int number = 0;
    Platform::Handle<Platform::Node> node; // a cell's drop area for a cell
    Platform::Handle<Platform::Node> part; // the part a cell holds; empty otherwise
    Platform::Handle<Platform::Node> button; // what a press of a cell presses: a part that is tapped
    std::string path;    // from the window's root, the root's name first
    std::string caption; // the first label under it that no nested control owns; empty for none
    std::string label;   // what the line calls it: its caption, or what it is for ("cell 3: empty")
    std::string partName; // the part a cell holds, in words ("Engine level 2")
    std::string reason;  // why a greyed control does nothing now; empty when not known
    bool cell = false;
    bool press = false;  // a click or pointer-down handler
    bool drag = false;   // a drag source
    bool drop = false;   // a drop target
    bool slide = false;  // a lane slider: dragged along its track with "slide"
    bool disabled = false;
    bool covered = false; // a tap at its centre reaches another handler
    bool windowCovered = false; // so are all its window's: the window's heading says it once
    int toggle = -1;      // a toggle's state: 1 on, 0 off; -1 for no toggle

    // "3) Music [on]", "4) cell 2: Engine level 2 (drag)", "5) drop: bin", "6) OK (covered)",
    // "7) raise income: $ 40 (disabled: not enough money)".
    std::string Line() const;
    // What refusals call it: its label up to a price or a note ("cell 3", "draw a part", "bin").
    std::string Name() const;
    // Its caption, its label, its words before a price or note, its part or its node name, exactly.
    bool Named(std::string_view name) const;
};

class TerminalScreen {
public:
    // The screen as it is now (empty before the window manager exists). Positions are read as
    // laid out: rebuild the layout first when it may be stale.
    static TerminalScreen Capture(const Platform::PointerRouter& pointers, TerminalNumbers& numbers);

    struct ShownWindow {
        const char* layer;
        Platform::Node* root;
    };
    // The roots of the visible windows, in screen order.
    static std::vector<ShownWindow> VisibleWindows();
    // A visible window asks that no frames run between typed commands (its player times taps).
    static bool TimeRunsOnlyWithCommands();

    const std::vector<TerminalControl>& Controls() const { return controls_; }
    // The control with that number, or nullptr when none on screen has it.
    const TerminalControl* WithNumber(int number) const;
    // The control the node belongs to: the control itself, the part of a cell, or a node within
    // either; nullptr for none.
    const TerminalControl* ControlOf(const Platform::Node* node) const;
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
                if (Platform::Component* c = n->ComponentAt(i); Platform::ComponentCast<H>(c) != nullptr && Receives(*c)) return n;
        return nullptr;
    }
    // Alive, and enabled and active when it is a behaviour.
    static bool Receives(const Platform::Component& c);
    // Runs of identical lines as one line with their count.
    static std::string CountRepeats(std::string_view lines);

private:
    struct Walk;
    // While the test advert plays: its heading and its Close, before the windows it covers.
    static void CaptureAdvert(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers);
    // While the world is shown: the income label and the car's widget, after the windows.
    static void CaptureWorld(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers);
    // While another map than the idle world's shows: the controls on its world-space canvases.
    static void CaptureMap(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers);
    // The guide's fingers and arrows, each under the window of the control it points at
    // (TerminalLines.cpp); windowEnds holds each shown window's root and where its lines end in the body.
    static void AddGuideLines(TerminalScreen& screen, const Platform::PointerRouter& pointers,
                              const std::vector<std::pair<const Platform::Node*, size_t>>& windowEnds);

    std::vector<Platform::Handle<Platform::Node>> windows_;
    std::vector<TerminalControl> controls_;
    std::string body_;
};

} // namespace Quarvel
