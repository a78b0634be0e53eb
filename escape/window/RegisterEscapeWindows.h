#pragma once

namespace Quarvel {

class TypeRegistry;

// The chase result window, its widgets and the win event that opens it.
void RegisterEscapeWindows(TypeRegistry& r);

} // namespace Quarvel
