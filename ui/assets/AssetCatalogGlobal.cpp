/*
 * Starts the host's asset catalog once and lets callers await it.
 */
#include "ui/assets/AssetCatalogGlobal.h"

#include "platform/Host.h"
#include "ui/assets/AssetCatalogComponent.h"

namespace Quarvel {

AssetCatalogGlobal& AssetCatalogGlobal::Instance() {
    static AssetCatalogGlobal instance;
    return instance;
}

KivTask<> AssetCatalogGlobal::Init() {
    if (isInit) return AssetCatalogComponentSystem::WaitFor(nullptr);
    // Set before the start, so an overlapping call does not initialise the catalog again.
    isInit = true;
    return AssetCatalogComponentSystem::WaitFor(Platform::Host::Get().Catalog().InitializeAsync());
}

} // namespace Quarvel
