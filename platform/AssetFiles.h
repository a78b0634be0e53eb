#pragma once
// Internal: the asset store's view of the data folder (file lookups and the list-file index).
#include "platform/Asset.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class AssetFiles {
public:
    explicit AssetFiles(std::string root) : root_(std::move(root)) {}
    const std::string& Root() const { return root_; }

    // One line of a .sprites or .audio list: the asset's path and the line's words.
    struct ListEntry {
        std::string path;
        std::vector<std::string> words; // words[0] is the name
        std::string file;
        int line = 0;
    };
    const ListEntry* FindListEntry(AssetType type, const std::string& path);
    std::vector<std::string> ListPaths(AssetType type, const std::string& folder);
    // Errors of the list files (a line without a name, a bad quote), named by file and line.
    const std::vector<std::string>& IndexErrors();

    std::optional<std::string> ReadText(const std::string& relative) const;
    std::optional<std::vector<uint8_t>> ReadBytes(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Asset paths (extension dropped) of the files with `ext` under `folder`, sorted.
    std::vector<std::string> FilesWithExtension(const std::string& folder, const std::string& ext) const;
    // The template paths whose file name is `stem`.ui.
    std::vector<std::string> TemplatesNamed(const std::string& stem) const;
    // The file of a text asset (any extension but the asset store's own), or "".
    std::string TextFileFor(const std::string& path) const;
    std::vector<std::string> TextPaths(const std::string& folder) const;
    // The extensions of the asset store's own files (".ui", ".keys", ...).
    static bool IsStoreExtension(const std::string& ext);

private:
    void BuildIndex();
    std::string root_;
    bool indexed_ = false;
    std::map<std::string, ListEntry> sprites_;
    std::map<std::string, ListEntry> audio_;
    std::vector<std::string> indexErrors_;
};

} // namespace Platform
