#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of the presentation layer, in the order of the game's code.
void RegisterUI(TypeRegistry& r);
// The engine behaviours of the presentation layer that templates name.
void RegisterUIComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
