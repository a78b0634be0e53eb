#pragma once
#include "core/KivTask.h"
#include "platform/AssetReference.h"

#include <string>

namespace Quarvel {

class AssetCatalogUtil {
public:
    // The primary key of the reference's first location, or "" when it has none.
    static KivTask<std::string> GetAddressFromAssetReference(Platform::AssetReference reference);
};

} // namespace Quarvel
