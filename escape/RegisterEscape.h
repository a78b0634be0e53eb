#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of escape/, then their save formats.
void RegisterEscape(TypeRegistry& r);
// The chase's engine behaviours, by the names its templates use.
void RegisterEscapeComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
