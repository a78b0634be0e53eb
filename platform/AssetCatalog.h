#pragma once
// The asset catalog: the engine's addressed asset system, over the asset store (AssetStore.h).
//
// Addresses are keys of the key table (AssetKeyTable.h) read from the folder "ui/keys" of the data
// folder; a label names a folder of the data folder ("table" names "Configs"). Every operation
// returns a handle (CatalogOperation): it tests valid until released, carries its result, and
// completes by the asset store's completion policy (next frame step by default; at once, after n
// steps, or failing for tests). An address the key table does not hold, or an asset that does not
// exist, completes the handle as failed.
//
// Instances made by InstantiateAsync are tracked: ReleaseInstance destroys them and releases their
// handle. Operations still pending when the catalog goes fail. Scenes are template trees loaded as roots of the host: Single replaces the scenes the
// catalog loaded before, Additive adds one.
#include "platform/Asset.h"
#include "platform/AssetKeyTable.h"
#include "platform/AsyncOperation.h"
#include "platform/DueList.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class AssetStore;
class Node;

enum class SceneLoadMode { Single, Additive };

class CatalogOperation : public AsyncOperation {
public:
    // False once released (and for an empty handle: see AssetCatalog::IsValid).
    bool IsValid() const { return valid_; }
    // The asset, the instance or the scene root; nullptr until done, on failure, or once it died.
    Object* Result() const { return result_.Get(); }
    template <class T>
    T* ResultAs() const {
        return dynamic_cast<T*>(Result());
    }
    // The assets of a label load.
    std::vector<Asset*> Results() const;
    // The primary keys of a location lookup.
    const std::vector<std::string>& Locations() const { return locations_; }

private:
    friend class AssetCatalog;
    enum class Kind { Init, Asset, Label, Instance, Scene, UnloadScene, Locations };
    Kind kind_ = Kind::Asset;
    bool valid_ = true;
    Handle<Object> result_;
    std::vector<Handle<Asset>> results_;
    std::vector<std::string> locations_;
};

using CatalogHandle = std::shared_ptr<CatalogOperation>;

class AssetCatalog {
public:
    explicit AssetCatalog(AssetStore& store);
    ~AssetCatalog();
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    static bool IsValid(const CatalogHandle& handle) { return handle != nullptr && handle->IsValid(); }

    // The key table, read on first use (and again after SetKeysFolder or a new store root).
    const AssetKeyTable& Addresses();
    const std::vector<std::string>& AddressErrors();
    void SetKeysFolder(std::string folder);
    void SetLabel(const std::string& label, std::string folder);

    CatalogHandle InitializeAsync();
    CatalogHandle LoadAssetAsync(const std::string& address, AssetType type);
    CatalogHandle LoadAssetsAsync(const std::string& label, AssetType type);
    // A copy of the address's template under the parent (a root of the active scene when null).
    CatalogHandle InstantiateAsync(const std::string& address, Node* parent, bool inWorldSpace);
    // Destroys a tracked instance and releases its handle; false for an object not tracked.
    bool ReleaseInstance(Node* instance);
    // The handle tests invalid afterwards; an instance handle destroys its instance.
    void Release(const CatalogHandle& handle);
    CatalogHandle LoadSceneAsync(const std::string& address, SceneLoadMode mode, bool activateOnLoad, int priority);
    // Destroys the scene's root and releases its handle.
    CatalogHandle UnloadSceneAsync(const CatalogHandle& scene);
    // The locations of a key: one (its primary key) when the key table holds it, else none.
    CatalogHandle LoadResourceLocationsAsync(const std::string& key);

    // Operations started so far, by kind of result (tests).
    int LoadCount() const { return loadCount_; }
    int TrackedInstanceCount() const { return static_cast<int>(tracked_.size()); }
    // The host's frame step: operations that are due.
    void Step();

private:
    using Work = std::function<void(CatalogOperation&)>;
    struct Pending {
        CatalogHandle op;
        Work work;
        int framesLeft;
        bool fail;
    };
    CatalogHandle Start(CatalogOperation::Kind kind, Work work);
    void Run(Pending& pending);
    // The path of an address; throws when the key table does not hold it.
    const std::string& PathOf(const std::string& address);

    AssetStore& store_;
    std::string keysFolder_ = "ui/keys";
    std::string keysRoot_;
    bool keysRead_ = false;
    AssetKeyTable addresses_;
    std::vector<std::string> addressErrors_;
    std::map<std::string, std::string> labels_;
    DueList<Pending> pending_;
    std::unordered_map<int64_t, CatalogHandle> tracked_; // by instance id
    std::vector<CatalogHandle> scenes_;
    int loadCount_ = 0;
};

} // namespace Platform
