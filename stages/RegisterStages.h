#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of stages/, then their save formats.
void RegisterStages(TypeRegistry& r);

} // namespace Quarvel
