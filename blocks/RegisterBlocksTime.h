#pragma once

namespace Quarvel {

class TypeRegistry;

// The timer, counter, daily-cycle, availability, progress and star blocks: their classes, systems
// and handlers, then their save formats.
void RegisterBlocksTime(TypeRegistry& r);
// Only their save formats.
void RegisterBlocksTimeSaveFormats();

} // namespace Quarvel
