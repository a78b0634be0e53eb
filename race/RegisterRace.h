#pragma once

namespace Quarvel {

class TypeRegistry;
}

namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

// The entity classes and systems of race/, then their save formats.
void RegisterRace(TypeRegistry& r);
// The behaviours of race/ that templates name.
void RegisterRaceComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
