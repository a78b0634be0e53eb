#pragma once
#include <cstdint>

namespace Quarvel {

// The layer a window lives in; each selects one layer root of the window manager.
enum class UIWindowType : int32_t { Under = 0, Normal = 1, Fixed = 2, PopUp = 3, Other = 4 };

} // namespace Quarvel
