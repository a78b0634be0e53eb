#pragma once
#include <string>
#include <string_view>

namespace Quarvel::Tablegen {

// Checks the placeholders of a localisation text: {0}, {1,5}, {2:N0} and the doubled braces {{ and
// }} are well formed; a lone brace, an empty or non-numeric index or an unclosed placeholder is
// not. Returns the problem, or "" when the text is fine.
std::string CheckPlaceholders(std::string_view text);

} // namespace Quarvel::Tablegen
