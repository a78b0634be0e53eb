#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of world/, then their save formats.
void RegisterWorld(TypeRegistry& r);

} // namespace Quarvel
