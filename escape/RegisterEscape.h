#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes and systems of escape/, then their save formats.
void RegisterEscape(TypeRegistry& r);

} // namespace Quarvel
