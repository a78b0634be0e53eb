/*
 * Forwards to the host's asset catalog with the stored key and keeps the handle of one load until
 * it is released; instances are not recorded here.
 */
#include "platform/AssetReference.h"

#include "platform/Host.h"

namespace Platform {

AssetCatalog& AssetReference::Catalog() { return Host::Get().Catalog(); }

CatalogHandle AssetReference::LoadAssetAsync() {
    if (!IsValid()) handle_ = Catalog().LoadAssetAsync(key_, type_);
    return handle_;
}

CatalogHandle AssetReference::InstantiateAsync(Node* parent, bool inWorldSpace) {
    return Catalog().InstantiateAsync(key_, parent, inWorldSpace);
}

void AssetReference::ReleaseAsset() {
    if (!IsValid()) return;
    Catalog().Release(handle_);
    // Drops the handle only after the catalog has received it.
    handle_.reset();
}

bool AssetReference::ReleaseInstance(Node* instance) { return Catalog().ReleaseInstance(instance); }

} // namespace Platform
