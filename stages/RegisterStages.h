#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of stages/, then their save formats.
void RegisterStages(TypeRegistry& r);
// The engine behaviours of the race scene that templates name.
void RegisterStageComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
