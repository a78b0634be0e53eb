#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of cars/, then their save formats.
void RegisterCars(TypeRegistry& r);
// Only the save formats of cars/.
void RegisterCarsSaveFormats();

} // namespace Quarvel
