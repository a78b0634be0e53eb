#pragma once
#include <array>
#include <string_view>

namespace Quarvel::Tablegen {

// The class names under which the game registers its unit AI handlers, skill actions and
// status-effect handlers; a row naming another could never run. The unit tests hold these lists
// to what the game registers.
inline constexpr std::array<std::string_view, 0> UnitAIHandlerNames{};
inline constexpr std::array<std::string_view, 0> SkillActionNames{};
inline constexpr std::array<std::string_view, 2> StatusEffectHandlerNames{"SE_Healing", "SE_StopAttack"};

} // namespace Quarvel::Tablegen
