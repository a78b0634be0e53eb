#include "platform/AssetStore.h"

#include "platform/AssetFiles.h"
#include "platform/ComponentRegistry.h"
#include "platform/FrameCountdown.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"

#include <algorithm>

namespace Platform {

AssetStore::AssetStore() = default;

AssetStore::~AssetStore() {
    pending_.clear();
    for (auto& [key, asset] : cache_) asset->MarkDead();
    cache_.clear();
    unloaded_.clear();
}

void AssetStore::SetRoot(std::string dir) {
    root_ = std::move(dir);
    files_.reset();
    descs_.clear();
}

std::string AssetStore::Root() const { return root_.empty() ? ResourceFolder::DataDirectory() : root_; }

std::string AssetStore::Key(const std::string& path, AssetType type) {
    return std::to_string(static_cast<int>(type)) + "|" + path;
}

bool AssetStore::IsLoaded(const std::string& path, AssetType type) const { return cache_.count(Key(path, type)) != 0; }

Asset* AssetStore::Load(const std::string& path, AssetType type) {
    std::string key = Key(path, type);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    Files();
    lastErrors_.clear();
    std::unique_ptr<Asset> asset = ReadAsset(path, type, lastErrors_);
    for (const std::string& error : lastErrors_) Log(LogLevel::Error, "asset error: " + error);
    if (!asset || !lastErrors_.empty()) return nullptr;
    ++loadCount_;
    asset->path_ = path;
    Asset* raw = asset.get();
    cache_[key] = std::shared_ptr<Asset>(std::move(asset));
    return raw;
}

AssetFiles& AssetStore::Files() {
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
    switch (type) {
    case AssetType::Template: return files.FilesWithExtension(folder, ".ui");
    case AssetType::Sprite:
    case AssetType::AudioClip: return files.ListPaths(type, folder);
    case AssetType::SkeletonData: return files.FilesWithExtension(folder, ".skel");
    case AssetType::KeyTable: return files.FilesWithExtension(folder, ".keys");
    case AssetType::Text: return files.TextPaths(folder);
    }
    return {};
}

std::vector<Asset*> AssetStore::LoadAll(const std::string& folder, AssetType type) {
    std::vector<Asset*> out;
    for (const std::string& path : ListPaths(folder, type))
        if (Asset* asset = Load(path, type)) out.push_back(asset);
    return out;
}

// ---- small data files

namespace {
bool Setting(const std::string& word, std::string& key, std::string& value) {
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
    for (size_t i = 1; i < e.words.size(); ++i) {
        std::string key, value;
        if (!Setting(e.words[i], key, value) || !apply(key, value))
            errors.push_back(TemplateParser::Where(e.file, e.line) + "bad " + kind + " setting '" + e.words[i] + "' " + usage);
    }
}

std::unique_ptr<Asset> ReadSprite(const AssetFiles::ListEntry& e, std::vector<std::string>& errors) {
    auto sprite = std::make_unique<Sprite>();
    ReadSettings(e, "sprite", "(size=w,h pivot=x,y border=l,b,r,t)", errors, [&](const std::string& key, const std::string& value) {
        float v[4];
        if (key == "size" && Floats(value, v, 2)) sprite->size = {v[0], v[1]};
        else if (key == "pivot" && Floats(value, v, 2)) sprite->pivot = {v[0], v[1]};
        else if (key == "border" && Floats(value, v, 4)) sprite->border = {v[0], v[1], v[2], v[3]};
        else return false;
        return true;
    });
    return sprite;
}

std::unique_ptr<Asset> ReadAudio(const AssetFiles::ListEntry& e, std::vector<std::string>& errors) {
    auto clip = std::make_unique<AudioClip>();
    ReadSettings(e, "audio", "(length=seconds channels=n frequency=hz)", errors, [&](const std::string& key, const std::string& value) {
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
        double seconds;
        if (w[0] == "skins") {
            data->skins.insert(data->skins.end(), w.begin() + 1, w.end());
        } else if (w[0] == "slots") {
            data->slots.insert(data->slots.end(), w.begin() + 1, w.end());
        } else if (w[0] == "animation" && w.size() == 3 && fieldcodec::ParseFloat(w[2], seconds) && seconds >= 0) {
            data->animations.push_back({w[1], static_cast<float>(seconds)});
        } else {
            errors.push_back(where + "expected 'skins ...', 'slots ...' or 'animation <name> <seconds>'");
        }
    });
    return data;
}

std::unique_ptr<Asset> ReadKeys(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    auto table = std::make_unique<KeyTable>();
    TemplateParser::ForEachDataLine(text, file, errors, [&](const std::vector<std::string>& w, const std::string& where, int) {
        if (w.size() != 2) {
            errors.push_back(where + "expected 'key path'");
        } else if (!table->entries.emplace(w[0], w[1]).second) {
            errors.push_back(where + "the key '" + w[0] + "' is listed twice");
        }
    });
    return table;
}
} // namespace

std::unique_ptr<Asset> AssetStore::ReadAsset(const std::string& path, AssetType type, std::vector<std::string>& errors) {
    switch (type) {
    case AssetType::Template: return ReadTemplate(path, errors);
    case AssetType::Sprite:
    case AssetType::AudioClip: {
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
    case AssetType::KeyTable: {
        auto text = files_->ReadText(path + ".keys");
        return text ? ReadKeys(*text, path + ".keys", errors) : nullptr;
    }
    case AssetType::Text: {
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
        request->asset_ = Load(path, type);
        request->Complete();
        return request;
    }
    int frames = policy_.mode == AsyncLoadMode::AfterFrames ? std::max(1, policy_.frames) : 1;
    pending_.push_back({request, path, type, frames, policy_.mode == AsyncLoadMode::Fail});
    return request;
}

void AssetStore::Step() {
    for (Pending& p : TakeDue(pending_)) Finish(p);
}

void AssetStore::Finish(Pending& pending) {
    if (pending.fail) {
        pending.request->Fail("loading '" + pending.path + "' failed (failing load policy)");
        return;
    }
    pending.request->asset_ = Load(pending.path, pending.type);
    pending.request->Complete();
}

// ---- unloading

bool AssetStore::Unload(const std::string& path, AssetType type) {
    auto it = cache_.find(Key(path, type));
    if (it == cache_.end()) return false;
    it->second->MarkDead();
    unloaded_.push_back(std::move(it->second));
    cache_.erase(it);
    return true;
}

void AssetStore::Unload(Asset* asset) {
    if (asset == nullptr) return;
    Unload(asset->Path(), asset->Type());
}

int AssetStore::UnloadUnusedAssets() {
    // Templates first: their trees hold the handles that keep sprites in use.
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Asset*> unused;
        for (auto& [key, asset] : cache_) {
            bool isTemplate = asset->Type() == AssetType::Template;
            if ((pass == 0) == isTemplate && asset->LifeToken().use_count() == 1) unused.push_back(asset.get());
        }
        for (Asset* asset : unused) Unload(asset);
        count += static_cast<int>(unused.size());
        if (pass == 0) FlushUnloaded();
    }
    return count;
}

void AssetStore::FlushUnloaded() { unloaded_.clear(); }

} // namespace Platform
