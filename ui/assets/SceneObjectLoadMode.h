/*
 * Names the five sources of a scene object; GiveBack accepts exactly 0 to 4.
 */
#pragma once

namespace Quarvel {

enum class SceneObjectLoadMode : int { ResPool = 0, CatalogPool = 1, Ref = 2, Res = 3, Catalog = 4 };

} // namespace Quarvel
