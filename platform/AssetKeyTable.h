#pragma once
// The key table: asset keys to asset paths, read from ".keys" files (Asset.h).
//
// A line "key path" files one key. A line whose key and path both end in '*' maps a prefix:
// "Audio/* ui/objects/Audio/*" gives "Audio/Click" the path "ui/objects/Audio/Click". A key of
// its own wins over a prefix; of two prefixes the longer wins. A key or prefix filed twice (in
// one file or in two) and a line of another form are errors naming file and line.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class AssetKeyTable {
public:
    struct Line {
        std::string path;
        std::string file;
        int line = 0;
    };

    // Adds the lines of one file; each fault adds an error "file:line: ...".
    void AddText(const std::string& text, const std::string& file, std::vector<std::string>& errors);
    // Every ".keys" file under <dataRoot>/<folder> (sub-folders included), merged in path order;
    // file names in errors are relative to dataRoot. A missing folder gives an empty table.
    static AssetKeyTable ReadFolder(const std::string& dataRoot, const std::string& folder, std::vector<std::string>& errors);

    // The path filed under exactly this key, or nullptr.
    const std::string* Get(const std::string& key) const;
    // The key's own path, else its longest prefix's.
    std::optional<std::string> Resolve(const std::string& key) const;
    // As Resolve, without a copy: the path stays valid until the table changes. Paths made
    // through a prefix are kept per key (at most KeepPaths keys), so a key resolves once.
    const std::string* Find(const std::string& key) const;
    // Files a key; false (and nothing changes) when it is filed already.
    bool Add(const std::string& key, const std::string& path);
    bool HasKey(const std::string& key) const { return Resolve(key).has_value(); }
    bool HasValue(const std::string& path) const;
    void Clear();
    size_t Count() const { return keys_.size() + prefixes_.size(); }
    const std::map<std::string, Line>& Keys() const { return keys_; }

    static constexpr size_t KeepPaths = 256;

private:
    std::map<std::string, Line> keys_;
    std::map<std::string, Line> prefixes_; // without the '*'
    mutable std::map<std::string, std::string, std::less<>> prefixPaths_; // key -> path made through a prefix
    mutable std::string lastPath_; // the path of a key found once the kept paths are full
};

} // namespace Platform
