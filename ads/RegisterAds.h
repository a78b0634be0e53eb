#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of ads/, then their save formats.
void RegisterAds(TypeRegistry& r);

} // namespace Quarvel
