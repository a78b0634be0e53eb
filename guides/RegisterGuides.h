#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of guides/, then their save formats.
void RegisterGuides(TypeRegistry& r);

} // namespace Quarvel
