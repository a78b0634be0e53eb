#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

// The spline race's engine behaviours that templates name (track, cars, items), with their fields.
void RegisterRaceComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
