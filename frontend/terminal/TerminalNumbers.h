#pragma once
// The numbers the terminal gives its controls, kept for the session: a control keeps its number
// while it stays on screen and when it comes back, a new control gets the next number, and a
// number once given never goes to another control. So a command typed from an older screen
// either reaches what that screen showed or is refused.
//
// A control is its spot and its words without their digits. The spot is the node, or the one
// place where a button's faces take turns (pay, grey, advert): a node whose words change
// ("Equip" becomes "Remove", a reused list entry) counts as a new control, a price or a count
// that changes does not, nor a face that gives way to another.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Quarvel {

class TerminalNumbers {
public:
    // The number of the control on `node`, at `spot` (the node itself when its faces do not take
    // turns), named `words`; `line` is what the screen calls it now. `shown` holds the numbers
    // on screen so far and gets this one.
    int Take(int64_t spot, int64_t node, const std::string& words, const std::string& line, std::set<int>& shown);
    // What the screen last called the control with this number; empty for a number never given.
    std::string LastLine(int number) const;

private:
    int Of(int64_t place, const std::string& words);

    std::map<std::pair<int64_t, std::string>, int> numbers_;
    std::set<int64_t> ownSpot_; // nodes met beside another face alike: they go by themselves
    std::map<int, std::string> lines_;
    int next_ = 1;
};

} // namespace Quarvel
