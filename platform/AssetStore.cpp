/*
 * Loads assets by path and type, keeps them in a cache, and makes node trees from templates. On a
 * cache miss Load has Files bring the folder view up to date, then ReadAsset picks the reader for
 * the type; only an asset read without an error is cached. Templates pass through SharedDesc,
 * which keeps each expanded description for reuse. Unloading marks an asset dead at once but holds
 * its memory until FlushUnloaded. Instantiate gives away a template's first tree if nobody has
 * seen it, and clones after that.
 */
#include "platform/AssetStore.h"

#include "platform/AssetFiles.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "platform/TemplateBuilder.h"

#include <algorithm>

namespace Platform {

AssetStore::AssetStore() = default;

// Every cached asset is marked dead before the first is freed, so while one is being destroyed no
// other is gone and still counted as alive. Those in unloaded_ were marked when they were
// unloaded.
AssetStore::~AssetStore() {
    pending_.Clear();
    for (auto& [key, asset] : cache_) asset->MarkDead();
    cache_.clear();
    unloaded_.clear();
}

// Cached assets stay loaded. Only the folder view and the template descriptions are dropped, and
// the next Files call makes the new view.
void AssetStore::SetRoot(std::string dir) {
    root_ = std::move(dir);
    files_.reset();
    descs_.clear();
}

std::string AssetStore::Root() const { return root_.empty() ? ResourceFolder::DataDirectory() : root_; }

// The type number leads, so one path can be cached under several types. The number holds no '|',
// so two different pairs cannot give the same key.
std::string AssetStore::Key(const std::string& path, AssetType type) {
    return std::to_string(static_cast<int>(type)) + "|" + path;
}

bool AssetStore::IsLoaded(const std::string& path, AssetType type) const { return cache_.count(Key(path, type)) != 0; }

// Returns nullptr on failure and caches nothing then, so the next call reads again. requestCount_
// counts every call, loadCount_ only the successful reads.
Asset* AssetStore::Load(const std::string& path, AssetType type) {
    ++requestCount_;
    std::string key = Key(path, type);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    // ReadAsset uses files_ directly, so the view has to exist and match the root before it runs.
    Files();
    // Cleared on a cache miss only; a hit leaves the errors of the last read in place.
    lastErrors_.clear();
    std::unique_ptr<Asset> asset = ReadAsset(path, type, lastErrors_);
    for (const std::string& error : lastErrors_) Log(LogLevel::Error, "asset error: " + error);
    // One error is enough to refuse an asset that was otherwise built. A null asset may come
    // without any error, as when its file does not exist.
    if (!asset || !lastErrors_.empty()) return nullptr;
    ++loadCount_;
    asset->path_ = path;
    Asset* raw = asset.get();
    cache_[key] = std::shared_ptr<Asset>(std::move(asset));
    return raw;
}

AssetFiles& AssetStore::Files() {
    // Compared at each call because an empty root_ follows ResourceFolder, whose folder can change
    // without SetRoot.
    std::string root = Root();
    if (!files_ || files_->Root() != root) {
        // Another data folder: what was read from the old one no longer describes it.
        files_ = std::make_unique<AssetFiles>(std::move(root));
        descs_.clear();
    }
    return *files_;
}

std::vector<std::string> AssetStore::ListPaths(const std::string& folder, AssetType type) {
    AssetFiles& files = Files();
    // Sprites and audio clips are lines in list files and come from the index; the other types
    // have a file each.
    switch (type) {
    case AssetType::Template: return files.FilesWithExtension(folder, ".ui");
    case AssetType::Sprite:
    case AssetType::AudioClip: return files.ListPaths(type, folder);
    case AssetType::SkeletonData: return files.FilesWithExtension(folder, ".skel");
    case AssetType::KeyTable: return files.FilesWithExtension(folder, ".keys");
    case AssetType::Atlas: return files.FilesWithExtension(folder, ".atlas");
    case AssetType::AnimatorController: return files.FilesWithExtension(folder, ".controller");
    case AssetType::Text: return files.TextPaths(folder);
    }
    return {};
}

// Assets that fail to load are left out, so the result can be shorter than the list of paths.
std::vector<Asset*> AssetStore::LoadAll(const std::string& folder, AssetType type) {
    std::vector<Asset*> out;
    for (const std::string& path : ListPaths(folder, type))
        if (Asset* asset = Load(path, type)) out.push_back(asset);
    return out;
}

// ---- small data files

namespace {
bool Setting(const std::string& word, std::string& key, std::string& value) {
    // Splits at the first '=', so "text=a=b" gives the key "text" and the value "a=b". The value
    // may be empty; the caller decides whether that is allowed.
    size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

bool Floats(const std::string& text, float* out, int n) {
    int count = 0;
    return fieldcodec::ParseFloats(text, out, n, n, count);
}

// Applies the "key=value" words after the name; apply(key, value) is false for an unknown key or
// a bad value, which adds an error naming the word and the settings the kind knows.
template <class Apply>
void ReadSettings(const AssetFiles::ListEntry& e, const char* kind, const char* usage, std::vector<std::string>& errors,
                  Apply&& apply) {
    // Word 0 is the name. A bad word does not stop the loop, so one load reports all bad settings
    // of the line, and a setting given twice keeps its last good value.
    for (size_t i = 1; i < e.words.size(); ++i) {
        std::string key, value;
        if (!Setting(e.words[i], key, value) || !apply(key, value))
            errors.push_back(TemplateParser::Where(e.file, e.line) + "bad " + kind + " setting '" + e.words[i] + "' " + usage);
    }
}

std::unique_ptr<Asset> ReadSprite(const AssetFiles::ListEntry& e, std::vector<std::string>& errors) {
    auto sprite = std::make_unique<Sprite>();
    ReadSettings(e, "sprite", "(size=w,h pivot=x,y border=l,b,r,t text=alt color=#RRGGBB[AA])", errors, [&](const std::string& key, const std::string& value) {
        // Four floats are room for the longest setting, the border. A value that does not parse
        // falls through the other tests, whose keys do not match, and ends at false like an
        // unknown key.
        float v[4];
        if (key == "size" && Floats(value, v, 2)) sprite->size = {v[0], v[1]};
        else if (key == "pivot" && Floats(value, v, 2)) sprite->pivot = {v[0], v[1]};
        else if (key == "border" && Floats(value, v, 4)) sprite->border = {v[0], v[1], v[2], v[3]};
        else if (key == "text" && !value.empty()) sprite->text = value;
        else if (key == "color" && Color::Parse(value, sprite->color)) sprite->hasColor = true;
        else return false;
        return true;
    });
    return sprite;
}

std::unique_ptr<Asset> ReadAudio(const AssetFiles::ListEntry& e, std::vector<std::string>& errors) {
    auto clip = std::make_unique<AudioClip>();
    ReadSettings(e, "audio", "(length=seconds channels=n frequency=hz)", errors, [&](const std::string& key, const std::string& value) {
        // A length of 0 is accepted, while channels and frequency have to be above 0.
        double d = 0;
        long long n = 0;
        if (key == "length" && fieldcodec::ParseFloat(value, d) && d >= 0) clip->length = static_cast<float>(d);
        else if (key == "channels" && fieldcodec::ParseInt(value, n) && n > 0) clip->channels = static_cast<int>(n);
        else if (key == "frequency" && fieldcodec::ParseInt(value, n) && n > 0) clip->frequency = static_cast<int>(n);
        else return false;
        return true;
    });
    return clip;
}

std::unique_ptr<Asset> ReadSkeleton(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    auto data = std::make_unique<SkeletonData>();
    TemplateParser::ForEachDataLine(text, file, errors, [&](const std::vector<std::string>& w, const std::string& where, int) {
        // Set by ParseFloat inside the condition and read only in the branch where that succeeded.
        double seconds;
        // Lines of one kind add up: "skins a" and then "skins b" give both names in that order.
        // Reading w[0] relies on ForEachDataLine passing lines with at least one word.
        if (w[0] == "skins") {
            data->skins.insert(data->skins.end(), w.begin() + 1, w.end());
        } else if (w[0] == "slots") {
            data->slots.insert(data->slots.end(), w.begin() + 1, w.end());
        } else if (w[0] == "animation" && w.size() == 3 && fieldcodec::ParseFloat(w[2], seconds) && seconds >= 0) {
            data->animations.push_back({w[1], static_cast<float>(seconds)});
        } else if (w[0] == "attachment" && w.size() == 4) {
            data->attachments.push_back({w[1], w[2], w[3]});
        } else {
            errors.push_back(where + "expected 'skins ...', 'slots ...', 'animation <name> <seconds>' or 'attachment <skin> <slot> <name>'");
        }
    });
    return data;
}

std::unique_ptr<Asset> ReadAtlas(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    auto atlas = std::make_unique<Atlas>();
    TemplateParser::ForEachDataLine(text, file, errors, [&](const std::vector<std::string>& w, const std::string& where, int) {
        // Several lines append to one list, and "regions" with no names adds nothing and is no
        // error.
        if (w[0] == "regions") atlas->regions.insert(atlas->regions.end(), w.begin() + 1, w.end());
        else errors.push_back(where + "expected 'regions ...'");
    });
    return atlas;
}

std::unique_ptr<Asset> ReadController(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    auto controller = std::make_unique<AnimatorController>();
    TemplateParser::ForEachDataLine(text, file, errors, [&](const std::vector<std::string>& w, const std::string& where, int) {
        // Collects the names as ReadAtlas does, so their order is the order in the file.
        if (w[0] == "states") controller->states.insert(controller->states.end(), w.begin() + 1, w.end());
        else errors.push_back(where + "expected 'states ...'");
    });
    return controller;
}

std::unique_ptr<Asset> ReadKeys(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    auto table = std::make_unique<KeyTable>();
    // A key listed twice is an error here, so Load refuses the whole table even though AddText
    // kept the first path.
    table->table.AddText(text, file, errors);
    return table;
}
} // namespace

// Needs files_ to be set, which Load sees to. A file that is missing or unreadable gives nullptr
// with no error added; text that was read but is faulty gives an asset together with errors, or
// nullptr for a template that does not parse or expand.
std::unique_ptr<Asset> AssetStore::ReadAsset(const std::string& path, AssetType type, std::vector<std::string>& errors) {
    switch (type) {
    case AssetType::Template: return ReadTemplate(path, errors);
    case AssetType::Sprite:
    case AssetType::AudioClip: {
        // Borrowed from the folder view; the readers copy what they need out of it.
        const AssetFiles::ListEntry* entry = files_->FindListEntry(type, path);
        if (entry == nullptr) {
            // It may stand on a line that could not be read.
            for (const std::string& e : files_->IndexErrors()) errors.push_back(e);
            return nullptr;
        }
        return type == AssetType::Sprite ? ReadSprite(*entry, errors) : ReadAudio(*entry, errors);
    }
    case AssetType::SkeletonData: {
        auto text = files_->ReadText(path + ".skel");
        return text ? ReadSkeleton(*text, path + ".skel", errors) : nullptr;
    }
    case AssetType::Atlas: {
        auto text = files_->ReadText(path + ".atlas");
        return text ? ReadAtlas(*text, path + ".atlas", errors) : nullptr;
    }
    case AssetType::AnimatorController: {
        auto text = files_->ReadText(path + ".controller");
        return text ? ReadController(*text, path + ".controller", errors) : nullptr;
    }
    case AssetType::KeyTable: {
        auto text = files_->ReadText(path + ".keys");
        return text ? ReadKeys(*text, path + ".keys", errors) : nullptr;
    }
    case AssetType::Text: {
        // Text is the one type whose extension is not fixed, so the file is looked up by name. Its
        // bytes are kept as they are, without parsing.
        std::string file = files_->TextFileFor(path);
        if (file.empty()) return nullptr;
        auto bytes = files_->ReadBytes(file);
        if (!bytes) return nullptr;
        auto asset = std::make_unique<TextAsset>();
        asset->bytes = std::move(*bytes);
        return asset;
    }
    }
    return nullptr;
}

// ---- async loads

std::shared_ptr<AssetRequest> AssetStore::LoadAsync(const std::string& path, AssetType type) {
    auto request = std::make_shared<AssetRequest>();
    if (policy_.mode == AsyncLoadMode::Immediate) {
        // A load that finds nothing still completes, with a null asset; only the failing policy
        // ends in Fail.
        request->asset_ = Load(path, type);
        request->Complete();
        return request;
    }
    // Delay and failure are taken from the policy now, so a later change of policy leaves waiting
    // requests as they are.
    pending_.Add({request, path, type, policy_.DueFrames(), policy_.mode == AsyncLoadMode::Fail});
    return request;
}

void AssetStore::Step() {
    // Due loads are read here one after another, on the caller's thread.
    for (Pending& p : pending_.TakeDue()) Finish(p);
}

void AssetStore::Finish(Pending& pending) {
    if (pending.fail) {
        pending.request->Fail("loading '" + pending.path + "' failed (failing load policy)");
        return;
    }
    // Goes through Load, so of two waiting requests for one asset the second is answered from the
    // cache once the first has succeeded.
    pending.request->asset_ = Load(pending.path, pending.type);
    pending.request->Complete();
}

// ---- unloading

bool AssetStore::Unload(const std::string& path, AssetType type) {
    auto it = cache_.find(Key(path, type));
    if (it == cache_.end()) return false;
    // A sprite still shown leaves its images' layouts to be redone without it.
    if (type == AssetType::Sprite && it->second->LifeToken().use_count() > 1)
        Image::SpriteUnloading(static_cast<const Sprite&>(*it->second));
    // The images were told above, while the sprite was still alive. The asset then moves to
    // unloaded_ and is not freed, so plain pointers from Load still point at an object until
    // FlushUnloaded. The move has to come before the erase, which destroys the cache entry.
    it->second->MarkDead();
    unloaded_.push_back(std::move(it->second));
    cache_.erase(it);
    return true;
}

void AssetStore::Unload(Asset* asset) {
    if (asset == nullptr) return;
    // Finds the cache entry by the path that Load stored in the asset; if there is none, nothing
    // happens.
    Unload(asset->Path(), asset->Type());
}

int AssetStore::UnloadUnusedAssets() {
    // Templates first: their trees hold the handles that keep sprites in use.
    int count = 0;
    // Pass 0 takes templates, pass 1 everything else. If a template is the only holder of a
    // sprite, the sprite's count is 2 in pass 0; freeing the template brings it to 1, so pass 1
    // takes the sprite and the result is 2.
    for (int pass = 0; pass < 2; ++pass) {
        // Gathered first, because Unload erases from cache_ and would invalidate the iterator of
        // the loop over it.
        std::vector<Asset*> unused;
        for (auto& [key, asset] : cache_) {
            bool isTemplate = asset->Type() == AssetType::Template;
            // A count of 1 is the asset's own token, which means that no handle is left.
            if ((pass == 0) == isTemplate && asset->LifeToken().use_count() == 1) unused.push_back(asset.get());
        }
        for (Asset* asset : unused) Unload(asset);
        count += static_cast<int>(unused.size());
        // Frees the template trees now, since handles in a tree that is only marked dead would
        // still count in pass 1. What pass 1 unloads waits for the next flush.
        if (pass == 0) FlushUnloaded();
    }
    return count;
}

void AssetStore::FlushUnloaded() { unloaded_.clear(); }

// ---- templates

std::string AssetStore::ResolveClass(const std::string& className, std::string& error) {
    AssetFiles& files = Files();
    // A name with a slash is a full template path and has to exist as given. A bare name is looked
    // up in all folders and must be the only one: with "ui/Button" and "old/Button", "Button" is
    // an error that lists both. Failure returns "" with the reason in error.
    if (className.find('/') != std::string::npos) {
        if (files.Exists(className + ".ui")) return className;
        error = "no template '" + className + "'";
        return "";
    }
    const std::vector<std::string>& found = files.TemplatesNamed(className);
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error = "unknown template '@" + className + "'";
    } else {
        error = "the template name '" + className + "' is ambiguous:";
        for (const auto& f : found) error += " " + f;
    }
    return "";
}

const NodeDesc* AssetStore::TemplateDesc(const std::string& path, std::vector<std::string>& errors) {
    // The temporary share goes away here, but descs_ holds another, so the pointer is good until
    // descs_ is emptied by a change of root.
    return SharedDesc(path, errors).get();
}

std::shared_ptr<const NodeDesc> AssetStore::SharedDesc(const std::string& path, std::vector<std::string>& errors) {
    // Comes before the lookup, because a changed root empties descs_ and an old description must
    // not be found.
    AssetFiles& files = Files();
    if (auto it = descs_.find(path); it != descs_.end()) return it->second;
    auto text = files.ReadText(path + ".ui");
    if (!text) return nullptr;
    TemplateParseResult parsed = TemplateParser::Parse(*text, path + ".ui");
    if (!parsed.ok()) {
        errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
        return nullptr;
    }
    // expanding_ lists the templates now being expanded. The path is popped before the result is
    // checked, so a failed expansion does not leave it behind.
    expanding_.push_back(path);
    bool ok = TemplateBuilder::Expand(*this, *parsed.root, expanding_, errors);
    expanding_.pop_back();
    if (!ok) return nullptr;
    // Stored only after a full expansion, so a template that failed is read and parsed again at
    // the next request.
    auto& slot = descs_[path];
    slot = std::make_shared<const NodeDesc>(std::move(*parsed.root));
    return slot;
}

std::unique_ptr<Asset> AssetStore::ReadTemplate(const std::string& path, std::vector<std::string>& errors) {
    std::shared_ptr<const NodeDesc> desc = SharedDesc(path, errors);
    if (desc == nullptr) return nullptr;
    auto asset = std::make_unique<Template>();
    // Built before the description is moved into the asset on the next line. The asset keeps its
    // own share, so it can build its tree again even after descs_ is emptied.
    asset->root_ = TemplateBuilder::Build(*desc, *this, errors);
    asset->desc_ = std::move(desc);
    // A plain pointer that Original uses to rebuild the tree, so the store has to outlive the
    // template's use.
    asset->store_ = this;
    return asset;
}

Node& Template::Original() const {
    // From here on a caller may hold references into the tree, so Instantiate must clone it and no
    // longer give it away. The tree may be missing because the first Instantiate took it.
    shown_ = true;
    if (!root_) {
        // The same description built the tree once without an error, so it does again.
        std::vector<std::string> errors;
        root_ = TemplateBuilder::Build(*desc_, *store_, errors);
        for (const std::string& error : errors) Log(LogLevel::Error, "asset error: " + error);
    }
    return *root_;
}

// ---- copies

namespace {
// One component and its copy, waiting for their fields until the whole tree exists.
struct CopyWork {
    const Component* from;
    Component* to;
    const ComponentTypeInfo* info;
};

// Nodes and components of the tree: the entries of its clone map.
size_t ObjectCount(const Node& node) {
    // A root with two components and a child with one gives 1 + 2 + 1 + 1 = 5.
    size_t count = 1 + node.ComponentCount();
    for (size_t i = 0; i < node.ChildCount(); ++i) count += ObjectCount(*node.Child(i));
    return count;
}
} // namespace

std::unique_ptr<Node> AssetStore::Clone(const Node& original) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    CloneMap map;
    // An upper bound, because unregistered components are counted but not copied. It saves the map
    // and the work list from growing during the copy.
    const size_t objects = ObjectCount(original);
    map.Reserve(objects);
    std::vector<CopyWork> work;
    work.reserve(objects);
    // Structure and components first, so that handles can be remapped into the copy.
    auto copyTree = [&](auto& self, const Node& from) -> std::unique_ptr<Node> {
        std::unique_ptr<Node> to = Node::CreateDetached(from.Name());
        to->Reserve(from.ChildCount(), from.ComponentCount());
        to->activeSelf_ = from.activeSelf_;
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        map.Add(&from, to.get());
        for (size_t i = 0; i < from.ComponentCount(); ++i) {
            const Component* c = from.ComponentAt(i);
            const ComponentTypeInfo* info = registry.Of(*c);
            if (info == nullptr) {
                Log(LogLevel::Warning, "instantiate: " + c->ClassName() + " on " + from.Path() + " is not registered and is not copied");
                continue;
            }
            // The component's rank among those of its type: in Image, Button, Image the last has
            // rank 1. If the copy already holds a component of that type at that rank, it is used
            // and none is added. typeid on a reference compares the actual class, not the base.
            size_t before = 0;
            for (size_t j = 0; j < i; ++j) {
                const Component& earlier = *from.ComponentAt(j);
                before += std::type_index(typeid(earlier)) == info->type ? 1 : 0;
            }
            Component* copy = TemplateBuilder::ComponentOfType(*to, info->type, before);
            if (copy == nullptr) copy = to->AddComponent(info->create());
            map.Add(c, copy);
            work.push_back({c, copy, info});
        }
        for (size_t i = 0; i < from.ChildCount(); ++i) to->AdoptChild(self(self, *from.Child(i)));
        return to;
    };
    std::unique_ptr<Node> root = copyTree(copyTree, original);
    // Runs once the map is complete, so a field in the first child can be pointed at the copy of a
    // node in a later one.
    for (const CopyWork& w : work)
        for (const FieldInfo& field : w.info->fields) field.copy(*w.from, *w.to, map);
    return root;
}

Node* AssetStore::Instantiate(const Template& original, Node* parent) {
    if (original.IsDestroyed()) throw MissingObjectError();
    // An unseen tree is given away, which saves a clone. The second call finds no tree, so
    // Original rebuilds it and marks it as shown, and a clone is placed; the third call clones
    // that same tree again.
    Node* copy = original.root_ && !original.shown_ ? Place(std::move(original.root_), parent)
                                                    : Instantiate(original.Original(), parent, false);

    auto& made = instances_[original.Path()];
    // Forget the dead ones now and then, so the list stays as long as the live copies.
    if (made.size() >= 16 && made.size() == made.capacity())
        made.erase(std::remove_if(made.begin(), made.end(), [](const Handle<Node>& h) { return !h; }), made.end());
    made.emplace_back(copy);
    return copy;
}

int AssetStore::LiveInstanceCount(const std::string& path) {
    auto it = instances_.find(path);
    if (it == instances_.end()) return 0;
    // Handles of destroyed copies may still be in the list, so its size alone would be too high.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Handle<Node>& h) { return static_cast<bool>(h); }));
}

Node* AssetStore::Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    if (original.IsDestroyed()) throw MissingObjectError();
    Node* raw = Place(Clone(original), parent);
    // Set after the placing, so the copy takes the original's position and rotation whatever its
    // parent. Without the flag it keeps the local values that Clone copied, now relative to the
    // new parent.
    if (worldPositionStays && raw->IsAlive()) {
        raw->SetPosition(original.Position());
        raw->SetRotation(original.Rotation());
    }
    return raw;
}

Node* AssetStore::Place(std::unique_ptr<Node> tree, Node* parent) {
    // Taken before the move empties tree. From then on the parent, or the host when there is none,
    // owns the nodes, and the caller gets a plain pointer.
    Node* raw = tree.get();
    if (parent != nullptr)
        parent->AdoptChild(std::move(tree));
    else
        Host::Get().Adopt(std::move(tree));
    return raw;
}

} // namespace Platform
