/*
 * Scans a text once from left to right and returns a message for the first malformed brace or
 * placeholder, or an empty string at the end. Reported positions are byte offsets from 0.
 */
#include "tools/tablegen/TextPlaceholders.h"

namespace Quarvel::Tablegen {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string CheckPlaceholders(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                // Steps over the second brace of the pair, so that it is not taken for a lone one.
                ++i;
                continue;
            }
            return "a lone '}' at position " + std::to_string(i) + " (write '}}' for a brace)";
        }
        if (c != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        // For "{1,-5:N2}" k passes the index, the alignment and the format and stops on the brace
        // at offset 8.
        const size_t start = i;
        size_t k = i + 1;
        while (k < text.size() && IsDigit(text[k])) ++k;
        if (k == i + 1) return "the placeholder at position " + std::to_string(start) + " has no index";
        // An optional alignment (",-5") and format (":N2") may follow the index.
        if (k < text.size() && text[k] == ',') {
            ++k;
            if (k < text.size() && text[k] == '-') ++k;
            const size_t digits = k;
            while (k < text.size() && IsDigit(text[k])) ++k;
            if (k == digits) return "the placeholder at position " + std::to_string(start) + " has an empty alignment";
        }
        // An opening brace also ends the format, so "{0:a{1}}" is reported as not closed at
        // position 0.
        if (k < text.size() && text[k] == ':') {
            ++k;
            while (k < text.size() && text[k] != '}' && text[k] != '{') ++k;
        }
        if (k >= text.size() || text[k] != '}')
            return "the placeholder at position " + std::to_string(start) + " is not closed";
        i = k;
    }
    return {};
}

} // namespace Quarvel::Tablegen
