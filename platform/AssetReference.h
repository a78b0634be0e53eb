#pragma once
// A reference of the asset catalog to one asset by its key (AssetCatalog.h), as editor-set fields
// hold them: it loads and holds the asset until ReleaseAsset, and makes and releases instances.
#include "platform/AssetCatalog.h"

#include <string>

namespace Platform {

class Node;

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key, AssetType type = AssetType::Template) : key_(std::move(key)), type_(type) {}

    const std::string& RuntimeKey() const { return key_; }
    bool RuntimeKeyIsValid() const { return !key_.empty(); }
    AssetType Type() const { return type_; }
    // A load was started and not released.
    bool IsValid() const { return AssetCatalog::IsValid(handle_); }
    const CatalogHandle& OperationHandle() const { return handle_; }

    // Starts the load once; later calls give the same handle until ReleaseAsset.
    CatalogHandle LoadAssetAsync();
    CatalogHandle InstantiateAsync(Node* parent, bool inWorldSpace = false);
    void ReleaseAsset();
    bool ReleaseInstance(Node* instance);

private:
    static AssetCatalog& Catalog();
    std::string key_;
    AssetType type_ = AssetType::Template;
    CatalogHandle handle_;
};

} // namespace Platform
