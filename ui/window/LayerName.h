#pragma once
// Layer names of the engine project.
namespace Quarvel {

struct LayerName {
    static constexpr const char* ui = "UI";
    static constexpr const char* raycastInteractive = "RaycastInteractive";
};

} // namespace Quarvel
