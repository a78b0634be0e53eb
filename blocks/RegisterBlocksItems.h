#pragma once

namespace Quarvel {

class TypeRegistry;

// The levels, items, bag, prop handlers and rewards of blocks/, then their save formats.
void RegisterBlocksItems(TypeRegistry& r);
// Only their save formats.
void RegisterBlocksItemsSaveFormats();

} // namespace Quarvel
