#pragma once
// The asset store: loads the assets of the data folder (Asset.h) by path and type, keeps them
// until unloaded, and instantiates templates and nodes.
//
// Load(path, type) reads the file once and hands out the same asset until Unload; a missing asset
// gives nullptr (no error); a malformed file logs one error per fault, naming file and line, and
// gives nullptr (LastErrors() keeps them). LoadAll(folder, type) loads every asset of the type
// under the folder (sub-folders included), sorted by path. An unloaded asset dies at once (its
// handles test dead); UnloadUnusedAssets unloads every asset no handle refers to.
//
// LoadAsync(path, type) completes by the completion policy: by default at the start of the next
// frame step; for tests also at once (inside the call), after n frame steps, or failing.
//
// Instantiate(template or node, parent) copies the tree with every registered component and
// field (handles into the copied tree point into the copy), puts it under the parent (or makes it
// a root of the active scene) and wakes its behaviours before returning. The copy keeps the
// original's name. The first instance of a template no one has looked into is the built tree
// itself, which costs no copy; the template builds its tree again when it is next needed.
#include "platform/Asset.h"
#include "platform/AsyncOperation.h"
#include "platform/DueList.h"
#include "platform/TemplateParser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AssetFiles;
class Node;

class AssetRequest : public AsyncOperation {
public:
    Asset* asset() const { return asset_.Get(); }
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(asset_.Get());
    }

private:
    friend class AssetStore;
    Handle<Asset> asset_;
};

enum class AsyncLoadMode { NextFrame, Immediate, AfterFrames, Fail };

struct AsyncLoadPolicy {
    AsyncLoadMode mode = AsyncLoadMode::NextFrame;
    int frames = 1; // for AfterFrames
    static AsyncLoadPolicy NextFrame() { return {}; }
    static AsyncLoadPolicy Immediate() { return {AsyncLoadMode::Immediate, 0}; }
    static AsyncLoadPolicy AfterFrames(int n) { return {AsyncLoadMode::AfterFrames, n}; }
    static AsyncLoadPolicy Failing() { return {AsyncLoadMode::Fail, 1}; }
    // The frame steps a load started now waits.
    int DueFrames() const { return mode == AsyncLoadMode::AfterFrames ? (frames < 1 ? 1 : frames) : 1; }
};

class AssetStore {
public:
    AssetStore();
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The data folder; ResourceFolder::DataDirectory() until set.
    void SetRoot(std::string dir);
    std::string Root() const;

    Asset* Load(const std::string& path, AssetType type);
    template <class T>
    T* Load(const std::string& path) {
        return static_cast<T*>(Load(path, AssetTypeOf<T>()));
    }
    std::vector<Asset*> LoadAll(const std::string& folder, AssetType type);
    bool IsLoaded(const std::string& path, AssetType type) const;
    // Files read so far (cache misses).
    int LoadCount() const { return loadCount_; }
    // Load calls so far, cached or not: what the game asked of the engine.
    int RequestCount() const { return requestCount_; }
    const std::vector<std::string>& LastErrors() const { return lastErrors_; }

    std::shared_ptr<AssetRequest> LoadAsync(const std::string& path, AssetType type);
    void SetAsyncPolicy(AsyncLoadPolicy policy) { policy_ = policy; }
    const AsyncLoadPolicy& AsyncPolicy() const { return policy_; }

    bool Unload(const std::string& path, AssetType type);
    void Unload(Asset* asset);
    int UnloadUnusedAssets();

    Node* Instantiate(const Template& original, Node* parent = nullptr);
    Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
    // The live copies made from the template at `path` (Instantiate of a template).
    int LiveInstanceCount(const std::string& path);
    // A detached copy (nothing wakes).
    static std::unique_ptr<Node> Clone(const Node& original);

    // The host's frame steps: async loads that are due; memory of unloaded assets.
    void Step();
    void FlushUnloaded();

    // The expanded description of a template (for @Class and tools); nullptr with errors.
    const NodeDesc* TemplateDesc(const std::string& path, std::vector<std::string>& errors);
    // The template path for a class name of an @Class (a path, or a file name found anywhere).
    std::string ResolveClass(const std::string& className, std::string& error);

private:
    struct Pending {
        std::shared_ptr<AssetRequest> request;
        std::string path;
        AssetType type;
        int framesLeft;
        bool fail;
    };
    // The view of the data folder, made afresh when the folder changed.
    AssetFiles& Files();
    std::unique_ptr<Asset> ReadAsset(const std::string& path, AssetType type, std::vector<std::string>& errors);
    std::unique_ptr<Asset> ReadTemplate(const std::string& path, std::vector<std::string>& errors);
    std::shared_ptr<const NodeDesc> SharedDesc(const std::string& path, std::vector<std::string>& errors);
    // Under the parent, or a root of the active scene, and awake.
    static Node* Place(std::unique_ptr<Node> tree, Node* parent);
    void Finish(Pending& pending);
    static std::string Key(const std::string& path, AssetType type);
    std::vector<std::string> ListPaths(const std::string& folder, AssetType type);

    std::string root_;
    std::map<std::string, std::shared_ptr<Asset>> cache_;
    std::vector<std::shared_ptr<Asset>> unloaded_;
    std::map<std::string, std::shared_ptr<const NodeDesc>> descs_; // expanded, by template path
    std::vector<std::string> expanding_;                    // cycle check of @Class
    DueList<Pending> pending_;
    std::vector<std::string> lastErrors_;
    AsyncLoadPolicy policy_;
    int loadCount_ = 0;
    int requestCount_ = 0;
    std::unique_ptr<AssetFiles> files_;
    std::map<std::string, std::vector<Handle<Node>>> instances_; // by template path
};

} // namespace Platform
