#pragma once
// The words the terminal shows for the game's nodes in place of their node names: what a control
// is for ("empty cell", "draw a part: Free"), which part a part is ("Engine level 1"), what a bare
// number counts ("gems 10").
#include "platform/Node.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace Quarvel {

// What a component shows in one line of the screen, printed at its node ("slot: blank | score |
// money (spinning)"). The game's components do not know the terminal: a giver is kept here for
// each component class that has a line.
class ITerminalLine {
public:
    virtual ~ITerminalLine() = default;
    // The line for the component (of the giver's class); empty for none now.
    virtual std::string Line(const Platform::Component& component) const = 0;
};

class TerminalLabels {
public:
    // A control's words, from its node and caption (empty for none): what the control is for
    // where its widget says it, else the caption, else the node name (which names it in commands).
    static std::string Control(const Platform::Node& node, const std::string& caption);
    // A label's text as shown: with what it counts when it is a bare number or when its node
    // stands for one of several alike ("engine Lv.2").
    static std::string Text(const Platform::Node& node, const std::string& text);
    // The part a board or car widget shows ("Engine level 1"); empty when the node shows none.
    static std::string Part(const Platform::Node& node);
    // A part's kind in words, from its type or its icon's name: "RearWing" and
    // "Icon/Part/RearWing_3" read "Rear wing".
    static std::string Kind(std::string_view typeOrIcon);
    // A number alone ("10", "1.2K", "04:59"): digits and separators with at most a unit suffix.
    static bool IsBareNumber(std::string_view text);
    // What a board or car control is for ("cell 3: empty", "cell 4: Engine level 1"); empty for
    // other nodes.
    static std::string BoardControl(const Platform::Node& node);
    // A board cell: the drop area of a merge cell, which carries its part.
    static bool IsCell(const Platform::Node& node);
    // The part a cell holds; nullptr for an empty cell or another node.
    static Platform::Node* CellPart(const Platform::Node& node);
    // The node or a node above it is the widget ("ES_MergeGrid" for "ES_MergeGrid12").
    static bool Within(const Platform::Node& node, std::string_view widget);
    // A node name in words, without its prefix and the words that say nothing of what it
    // counts: "E_DiamondText" reads "diamond"; empty when nothing is left.
    static std::string Words(std::string_view nodeName);
    // The giver of lines for a component class, or nullptr.
    static const ITerminalLine* LineGiver(std::type_index type);
    // The line a component on the node gives (the first that gives one); empty for none.
    static std::string Line(const Platform::Node& node);
};

} // namespace Quarvel
