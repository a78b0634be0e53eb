#include "frontend/terminal/TerminalNumbers.h"

#include <cctype>

namespace Quarvel {

namespace {

std::string WithoutDigits(const std::string& words) {
    std::string kept;
    for (char c : words)
        if (!std::isdigit(static_cast<unsigned char>(c))) kept.push_back(c);
    return kept;
}

} // namespace

int TerminalNumbers::Of(int64_t place, const std::string& words) {
    auto [it, added] = numbers_.try_emplace({place, WithoutDigits(words)}, next_);
    if (added) ++next_;
    return it->second;
}

int TerminalNumbers::Take(int64_t spot, int64_t node, const std::string& words, const std::string& line, std::set<int>& shown) {
    int number = ownSpot_.count(node) != 0 ? Of(node, words) : Of(spot, words);
    // Two alike on one spot at once are two controls: the second keeps a number of its own for good,
    // so the first's never passes to it.
    if (shown.count(number) != 0) {
        ownSpot_.insert(node);
        number = Of(node, words);
    }
    shown.insert(number);
    lines_[number] = line;
    return number;
}

std::string TerminalNumbers::LastLine(int number) const {
    auto it = lines_.find(number);
    return it == lines_.end() ? std::string() : it->second;
}

} // namespace Quarvel
