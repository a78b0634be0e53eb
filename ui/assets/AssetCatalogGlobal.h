#pragma once
// The one-time start of the asset catalog.
#include "core/KivTask.h"

namespace Quarvel {

class AssetCatalogGlobal {
public:
    static AssetCatalogGlobal& Instance();
    bool isInit = false;
    // The first call waits for the catalog's initialisation; later calls complete at once.
    KivTask<> Init();
};

} // namespace Quarvel
