#pragma once

namespace Quarvel {

enum class EAssetFolder : int { Configs = 1 };

} // namespace Quarvel
