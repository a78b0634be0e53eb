#pragma once

namespace Quarvel {

class TypeRegistry;

// The merge board's classes, in the order of the game's code.
void RegisterMerge(TypeRegistry& r);
void RegisterMergeSaveFormats();
// The merge window with its widgets and handlers.
void RegisterMergeWindow(TypeRegistry& r);

} // namespace Quarvel
