#pragma once
// The asset key to resource path table, a behaviour on the entry object "/Global". Its content is
// the key table of the data folder: every ".keys" file under "ui/keys", merged, each subsystem
// adding its own file (platform/AssetKeyTable.h gives the line forms).
#include "platform/AssetKeyTable.h"
#include "platform/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace Quarvel {

class ResourcesReferenceContainer final : public Platform::Behaviour {
public:
    static constexpr const char* KeysFolder = "ui/keys";

    Platform::AssetKeyTable childDict;

    // Reads the key table of the data folder; each fault is logged and kept (LoadErrors).
    void Load(const std::string& dataRoot);
    const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

    // The path of the key (its own line, else its prefix), or nothing.
    std::optional<std::string> Get(const std::string& key) const { return childDict.Resolve(key); }
    // As Get, without a copy: valid until the table changes.
    const std::string* Find(const std::string& key) const { return childDict.Find(key); }
    // Throws std::invalid_argument for a key that is filed already.
    void Add(const std::string& key, const std::string& path);
    bool HasKey(const std::string& key) const { return childDict.HasKey(key); }
    bool HasValue(const std::string& path) const { return childDict.HasValue(path); }
    void Clear() { childDict.Clear(); }

private:
    std::vector<std::string> loadErrors_;
};

} // namespace Quarvel
