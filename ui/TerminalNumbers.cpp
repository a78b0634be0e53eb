/*
 * Keeps two maps: one from control to number, one from number to its latest line.
 */
#include "ui/TerminalNumbers.h"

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

int TerminalNumbers::Take(int64_t node, const std::string& words, const std::string& line) {
    // "Buy 100" and "Buy 250" on one node both reduce to "Buy " and share a number; next_ moves on
    // only when a new key goes in.
    auto [it, added] = numbers_.try_emplace({node, WithoutDigits(words)}, next_);
    if (added) ++next_;
    lines_[it->second] = line;
    return it->second;
}

std::string TerminalNumbers::LastLine(int number) const {
    auto it = lines_.find(number);
    return it == lines_.end() ? std::string() : it->second;
}

} // namespace Quarvel
