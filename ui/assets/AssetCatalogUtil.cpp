/*
 * Asks the catalog where a reference's asset lives, waits, and returns the first address found.
 */
#include "ui/assets/AssetCatalogUtil.h"

#include "platform/Host.h"
#include "ui/assets/AssetCatalogComponent.h"

namespace Quarvel {

KivTask<std::string> AssetCatalogUtil::GetAddressFromAssetReference(Platform::AssetReference reference) {
    Platform::AssetCatalog& catalog = Platform::Host::Get().Catalog();
    Platform::CatalogHandle locations = catalog.LoadResourceLocationsAsync(reference.RuntimeKey());
    KivTask<> done = AssetCatalogComponentSystem::WaitFor(locations);
    co_await std::move(done);
    std::string address = locations->Locations().empty() ? std::string() : locations->Locations().front();
    // The host can go away during the wait, so it is tested and the catalog fetched anew.
    if (Platform::Host::Instance() != nullptr) Platform::Host::Get().Catalog().Release(locations);
    co_return address;
}

} // namespace Quarvel
