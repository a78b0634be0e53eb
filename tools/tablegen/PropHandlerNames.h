#pragma once
#include <array>
#include <string_view>

namespace Quarvel::Tablegen {

// The `Script` names under which the game registers its prop handlers (the bag-prop handler
// attribute); a prop row naming another could never be used. The table tests hold this list to
// what the game registers.
inline constexpr std::array<std::string_view, 1> PropHandlerNames{"BP_SpeedUp"};

} // namespace Quarvel::Tablegen
