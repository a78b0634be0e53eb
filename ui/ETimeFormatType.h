#pragma once
#include <cstdint>

namespace Quarvel {

// Which duration text TimeFormat::Translate writes.
enum class ETimeFormatType : int32_t { None = 0, One = 1, Two = 2, Three = 3, Four = 4, Five = 5 };

} // namespace Quarvel
