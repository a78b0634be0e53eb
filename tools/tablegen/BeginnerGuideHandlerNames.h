#pragma once
#include <array>
#include <string_view>

namespace Quarvel::Tablegen {

// The `Script` names under which the game registers its beginner-guide handlers; a row naming
// another could never run. The guide tests hold these lists to what the game registers.
inline constexpr std::array<std::string_view, 1> BeginnerGuideHandlerNames{"BG1001"};

// A step handler and what it reads of its row's Params, one letter per entry in order: P a part
// id (a TbItem row), F a part to fit (a TbItem and a TbEquipment row), C a cell id (a TbMergeGrid
// row), L an income level of at least 1.
struct BeginnerGuideStepHandlerName {
    std::string_view name;
    std::string_view params;
};

inline constexpr std::array<BeginnerGuideStepHandlerName, 9> BeginnerGuideStepHandlerNames{{
    {"BG1001_Step1", "PC"},
    {"BG1001_Step2", "P"},
    {"BG1001_Step3", ""},
    {"BG1001_Step4", "L"},
    {"BG1001_Step5", "CP"},
    {"BG1001_Step6", "CP"},
    {"BG1001_Step7", "PCC"},
    {"BG1001_Step8", ""},
    {"BG1001_Step9", "F"},
}};

} // namespace Quarvel::Tablegen
