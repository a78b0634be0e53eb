/*
 * Turns addresses and labels into loads from the asset store, run as operations that may complete
 * later. Each asynchronous request wraps its work in a function and hands it to Start, which runs
 * it at once or queues it. Step passes the due entries to Run, where an exception thrown by the
 * work becomes a failed handle. Addresses and labels are looked up when the work runs, not when it
 * is requested.
 */
#include "platform/AssetCatalog.h"

#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

// Assets that died since the load are left out, so a later call can return fewer than an earlier
// one.
std::vector<Asset*> CatalogOperation::Results() const {
    std::vector<Asset*> out;
    for (const Handle<Asset>& asset : results_)
        if (asset) out.push_back(asset.Get());
    return out;
}

AssetCatalog::AssetCatalog(AssetStore& store) : store_(store) { labels_["table"] = "Configs"; }

// The entries move to a local list first, and the callbacks run while the catalog's members still
// exist.
AssetCatalog::~AssetCatalog() {
    // Whoever waits on an operation that can no longer complete hears that it failed.
    std::vector<Pending> left = pending_.TakeAll();
    for (Pending& p : left) p.op->Fail("the asset catalog closed");
}

const AssetKeyTable& AssetCatalog::Addresses() {
    // The root is compared on each call, so a store pointed at another folder gets its own table
    // without being told to reread.
    if (!keysRead_ || keysRoot_ != store_.Root()) {
        keysRead_ = true;
        keysRoot_ = store_.Root();
        addressErrors_.clear();
        addresses_ = AssetKeyTable::ReadFolder(keysRoot_, keysFolder_, addressErrors_);
    }
    return addresses_;
}

const std::vector<std::string>& AssetCatalog::AddressErrors() {
    // Brings the table up to date first, so the errors belong to the current folder and root.
    Addresses();
    return addressErrors_;
}

void AssetCatalog::SetKeysFolder(std::string folder) {
    keysFolder_ = std::move(folder);
    keysRead_ = false;
}

void AssetCatalog::SetLabel(const std::string& label, std::string folder) { labels_[label] = std::move(folder); }

const std::string& AssetCatalog::PathOf(const std::string& address) {
    const std::string* path = Addresses().Find(address);
    // Inside an operation's work this throw ends in Run, which fails the handle with this text.
    if (!path) throw std::runtime_error("no asset at the address '" + address + "'");
    return *path;
}

CatalogHandle AssetCatalog::Start(CatalogOperation::Kind kind, Work work) {
    auto op = std::make_shared<CatalogOperation>();
    op->kind_ = kind;
    const AsyncLoadPolicy& policy = store_.AsyncPolicy();
    // The delay and the failure flag are fixed here; a policy changed later does not touch
    // operations already queued.
    Pending pending{op, std::move(work), policy.DueFrames(), policy.mode == AsyncLoadMode::Fail};
    if (policy.mode == AsyncLoadMode::Immediate) {
        // The work is finished before the caller has the handle, so the caller can receive one
        // that is already done or failed.
        Run(pending);
        return op;
    }
    pending_.Add(std::move(pending));
    return op;
}

void AssetCatalog::Run(Pending& pending) {
    CatalogOperation& op = *pending.op;
    if (pending.fail) {
        op.Fail("the catalog operation failed (failing load policy)");
        return;
    }
    // An operation released while it waited never does its work, so nothing is loaded or
    // instantiated for it.
    if (!op.valid_) {
        op.Fail("the handle was released before it completed");
        return;
    }
    try {
        pending.work(op);
    } catch (const std::exception& e) {
        op.Fail(e.what());
        return;
    }
    // Comes after the work, so the result is in place by the time the operation counts as
    // complete.
    op.Complete();
}

void AssetCatalog::Step() {
    for (Pending& p : pending_.TakeDue()) Run(p);
}

CatalogHandle AssetCatalog::InitializeAsync() {
    return Start(CatalogOperation::Kind::Init, [this](CatalogOperation&) { Addresses(); });
}

CatalogHandle AssetCatalog::LoadAssetAsync(const std::string& address, AssetType type) {
    ++loadCount_;
    return Start(CatalogOperation::Kind::Asset, [this, address, type](CatalogOperation& op) {
        Asset* asset = store_.Load(PathOf(address), type);
        // A null from the store would otherwise complete as a success without a result.
        if (asset == nullptr) throw std::runtime_error("no " + std::string(AssetTypeName(type)) + " at the address '" + address + "'");
        op.result_ = asset;
    });
}

CatalogHandle AssetCatalog::LoadAssetsAsync(const std::string& label, AssetType type) {
    ++loadCount_;
    return Start(CatalogOperation::Kind::Label, [this, label, type](CatalogOperation& op) {
        auto it = labels_.find(label);
        // An unknown label fails the handle, while a known one whose folder yields nothing
        // completes with an empty list.
        if (it == labels_.end()) throw std::runtime_error("no assets carry the label '" + label + "'");
        for (Asset* asset : store_.LoadAll(it->second, type)) op.results_.emplace_back(asset);
    });
}

CatalogHandle AssetCatalog::InstantiateAsync(const std::string& address, Node* parent, bool inWorldSpace) {
    ++loadCount_;
    Handle<Node> parentHandle(parent);
    // Remembers whether a parent was asked for: by the time the work runs, an empty handle could
    // mean either no parent or one destroyed meanwhile. The first makes a root, the second fails.
    bool hadParent = parent != nullptr;
    CatalogHandle op = Start(CatalogOperation::Kind::Instance, [this, address, parentHandle, hadParent, inWorldSpace](CatalogOperation& op) {
        auto* tpl = store_.Load<Template>(PathOf(address));
        if (tpl == nullptr) throw std::runtime_error("no template at the address '" + address + "'");
        if (hadParent && !parentHandle) throw std::runtime_error("the parent of '" + address + "' was destroyed");
        // In world space the copy keeps the template's world placement under its parent.
        Node* instance = store_.Instantiate(*tpl, inWorldSpace ? nullptr : parentHandle.Get());
        if (inWorldSpace && parentHandle) instance->SetParent(parentHandle.Get(), true);
        op.result_ = instance;
    });
    // Tracked once it exists; the handle of a failed instantiation is not.
    op->OnCompleted([this, weak = std::weak_ptr<CatalogOperation>(op)](AsyncOperation&) {
        CatalogHandle handle = weak.lock();
        if (handle && !handle->Failed() && handle->Result() != nullptr) tracked_[handle->Result()->GetInstanceID()] = handle;
    });
    return op;
}

bool AssetCatalog::ReleaseInstance(Node* instance) {
    if (instance == nullptr) return false;
    auto it = tracked_.find(instance->GetInstanceID());
    if (it == tracked_.end()) return false;
    // Taken out of the map before the erase, so the operation outlives its entry and can still be
    // marked released.
    CatalogHandle handle = std::move(it->second);
    tracked_.erase(it);
    handle->valid_ = false;
    // An instance already destroyed elsewhere still has its entry removed and counts as released.
    if (instance->IsAlive()) Host::Get().Destroy(instance);
    return true;
}

void AssetCatalog::Release(const CatalogHandle& handle) {
    if (!IsValid(handle)) return;
    if (handle->kind_ == CatalogOperation::Kind::Instance) {
        // With no live, tracked instance, as when the operation is still pending, only the flag
        // below is cleared, and Run then fails the operation instead of making the copy.
        if (auto* node = handle->ResultAs<Node>(); node != nullptr && ReleaseInstance(node)) return;
    }
    handle->valid_ = false;
}

CatalogHandle AssetCatalog::LoadSceneAsync(const std::string& address, SceneLoadMode mode, bool activateOnLoad, int priority) {
    (void)priority; // one queue: operations complete in the order they are due
    ++loadCount_;
    CatalogHandle op = Start(CatalogOperation::Kind::Scene, [this, address, mode, activateOnLoad](CatalogOperation& op) {
        // Loaded before the mode is looked at, so a wrong address fails while the present scenes
        // stay standing.
        auto* tpl = store_.Load<Template>(PathOf(address));
        if (tpl == nullptr) throw std::runtime_error("no scene at the address '" + address + "'");
        if (mode == SceneLoadMode::Single) {
            for (const CatalogHandle& scene : scenes_) {
                if (Node* root = scene->ResultAs<Node>()) Host::Get().Destroy(root);
                scene->valid_ = false;
            }
            scenes_.clear();
        }
        Node* root = store_.Instantiate(*tpl, nullptr);
        // The handle still completes with the root as its result, only switched off; the caller
        // activates it.
        if (!activateOnLoad) root->SetActive(false);
        op.result_ = root;
    });
    scenes_.push_back(op);
    return op;
}

CatalogHandle AssetCatalog::UnloadSceneAsync(const CatalogHandle& scene) {
    return Start(CatalogOperation::Kind::UnloadScene, [this, scene](CatalogOperation&) {
        // Tested when the work runs: of two unloads queued for one scene, the first destroys it
        // and the second fails.
        if (!IsValid(scene)) throw std::runtime_error("the scene handle is not valid");
        if (Node* root = scene->ResultAs<Node>()) Host::Get().Destroy(root);
        scene->valid_ = false;
        scenes_.erase(std::remove(scenes_.begin(), scenes_.end(), scene), scenes_.end());
    });
}

CatalogHandle AssetCatalog::LoadResourceLocationsAsync(const std::string& key) {
    return Start(CatalogOperation::Kind::Locations, [this, key](CatalogOperation& op) {
        // A key the table lacks is not an error here; the handle completes with an empty list,
        // which lets callers probe for an address.
        if (Addresses().HasKey(key)) op.locations_.push_back(key);
    });
}

} // namespace Platform
