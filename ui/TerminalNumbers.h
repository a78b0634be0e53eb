#pragma once
// The numbers the terminal gives its controls, kept for the session: a control keeps its number
// while it stays on screen and when it comes back, a new control gets the next number, and a
// number once given never goes to another control. So a command typed from an older screen
// either reaches what that screen showed or is refused.
//
// A control is its node and its words without their digits: a node whose words change ("Equip"
// becomes "Remove", a reused list entry) counts as a new control, a price or a count that
// changes does not.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Quarvel {

class TerminalNumbers {
public:
    // The number of the control on `node` named `words`; `line` is what the screen calls it now.
    int Take(int64_t node, const std::string& words, const std::string& line);
    // What the screen last called the control with this number; empty for a number never given.
    std::string LastLine(int number) const;

private:
    std::map<std::pair<int64_t, std::string>, int> numbers_;
    std::map<int, std::string> lines_;
    int next_ = 1;
};

} // namespace Quarvel
