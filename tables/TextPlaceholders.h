#pragma once
#include <set>
#include <string>
#include <string_view>

namespace Quarvel {

struct PlaceholderScan {
    std::string problem;    // "" when the text is well formed
    std::set<long> indices; // the argument indices its placeholders use
};

// Reads a localisation text as the game's formatter (StringFormat) does: "{{" and "}}" are braces and "{N}", N a
// plain index of up to nine digits, is a placeholder. Anything else between braces ("{0:N0}",
// "{1,5}", "{ 0}"), a lone brace and an unclosed placeholder are problems: the formatter would
// show them as written.
PlaceholderScan ScanPlaceholders(std::string_view text);

// The indices as the text writes them: "{0}{1}", or "none".
std::string IndicesText(const std::set<long>& indices);

} // namespace Quarvel
