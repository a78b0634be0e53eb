/*
 * Validates the placeholders of a localisation text and collects the argument numbers they use.
 * The scan walks the text once from left to right, hands what stands between two braces to a
 * helper to judge, and stops at the first problem, dropping the indices found so far. A separate
 * function turns a set of indices back into text.
 */
#include "tables/TextPlaceholders.h"

namespace Quarvel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest index the formatter reads; a longer one is not a placeholder.
constexpr size_t MaxIndexDigits = 9;

std::string At(size_t position) { return " at position " + std::to_string(position); }

// The problem of the text between a placeholder's braces, or "" for a plain index.
std::string IndexProblem(std::string_view inside, size_t position) {
    if (inside.empty() || !IsDigit(inside.front())) return "the placeholder" + At(position) + " has no index";
    for (char c : inside)
        if (!IsDigit(c))
            return "the placeholder {" + std::string(inside) + "}" + At(position) +
                   " is not a plain index ({0}, {1}, ...); the game would show it as written";
    // Nine digits keep the later std::stol in range even where long has 32 bits: 999999999 fits.
    // Leading zeros count as digits too.
    if (inside.size() > MaxIndexDigits) return "the placeholder" + At(position) + " has an index of more than 9 digits";
    return {};
}

} // namespace

PlaceholderScan ScanPlaceholders(std::string_view text) {
    PlaceholderScan scan;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if (c == '}') {
            if (!doubled) return {"a lone '}'" + At(i) + " (write '}}' for a brace)", {}};
            ++i;
            continue;
        }
        if (c != '{') continue;
        if (doubled) {
            ++i;
            continue;
        }
        // Searching for either brace makes "{0{1}" fail at position 0 instead of taking "0{1" as
        // the index.
        const size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || text[close] == '{')
            return {"the placeholder" + At(i) + " is not closed", {}};
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        std::string problem = IndexProblem(inside, i);
        if (!problem.empty()) return {std::move(problem), {}};
        // "{007}" and "{7}" both give 7, and the set keeps it once.
        scan.indices.insert(std::stol(std::string(inside)));
        i = close;
    }
    return scan;
}

std::string IndicesText(const std::set<long>& indices) {
    if (indices.empty()) return "none";
    std::string text;
    for (long index : indices) {
        text += '{';
        text += std::to_string(index);
        text += '}';
    }
    return text;
}

} // namespace Quarvel
