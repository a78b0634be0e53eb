#pragma once

namespace Quarvel {

class TypeRegistry;
}

namespace Quarvel {

// The entity classes and systems of race/, then their save formats.
void RegisterRace(TypeRegistry& r);

} // namespace Quarvel
