#pragma once

namespace Quarvel {

class TypeRegistry;

// The entity classes, systems, handlers and watchers of blocks/, then their save formats.
void RegisterBlocks(TypeRegistry& r);
// Only the save formats of blocks/.
void RegisterBlocksSaveFormats();

} // namespace Quarvel
