#pragma once
// Internal: the asset store's view of the data folder (file lookups and the list-file index).
// The folder is listed once, when the view is made (from its index, or walked: AssetFileIndex.h);
// files added to it later are not seen (the store makes a new view when its data folder changes).
#include "platform/Asset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class AssetFiles {
public:
    explicit AssetFiles(std::string root);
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
    // The template paths whose file name is `stem`.ui, sorted.
    const std::vector<std::string>& TemplatesNamed(const std::string& stem) const;
    // The file of a text asset (any extension but the asset store's own), or "".
    std::string TextFileFor(const std::string& path) const;
    std::vector<std::string> TextPaths(const std::string& folder) const;
    // The extensions of the asset store's own files (".ui", ".keys", ...).
    static bool IsStoreExtension(const std::string& ext);

private:
    void IndexFolder();
    // The file's path on disk.
    std::string OnDisk(const std::string& relative) const;
    void BuildIndex();
    // The indices into files_ of the files under `folder` (sub-folders included).
    std::pair<size_t, size_t> FilesUnder(const std::string& folder) const;

    std::string root_;
    // Every regular file of the folder, relative with '/' separators, sorted folder by folder.
    std::vector<std::string> files_;
    std::unordered_map<std::string, std::vector<std::string>> templatesByName_;
    bool indexed_ = false;
    // A list file's line, split into its words only when its asset is asked for.
    struct ListLine {
        std::string path;
        uint32_t file = 0; // into listFiles_
        uint32_t begin = 0;
        uint32_t size = 0;
        int line = 0;
        std::unique_ptr<ListEntry> entry; // made at the first lookup
    };
    struct ListFile {
        std::string relative;
        std::string text;
    };
    static void SortByPath(std::vector<ListLine>& lines);
    std::vector<size_t> listFileIndices_; // into files_: the .sprites and .audio files
    std::vector<ListFile> listFiles_;
    // Sorted by path, one line a path (the last of a name's lines).
    std::vector<ListLine> sprites_;
    std::vector<ListLine> audio_;
    std::vector<std::string> indexErrors_;
};

} // namespace Platform
