#pragma once

namespace Quarvel {

class TypeRegistry;

// The save file's entity classes and their systems, then their save formats.
void RegisterSave(TypeRegistry& r);
// Only the save formats (tags and member lists), for tools that read files without a game.
void RegisterSaveFormats();

} // namespace Quarvel
