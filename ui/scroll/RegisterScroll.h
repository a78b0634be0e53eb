#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

// The engine behaviours of the scroll views and grids that templates name.
void RegisterScrollComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
