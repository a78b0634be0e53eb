#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct ResourceFile {
    std::string name; // file name without its extension ("tbaudioconfig")
    std::vector<uint8_t> bytes;
};

// The engine's built-in resource folders, read from the data directory given to the game.
class ResourceFolder {
public:
    static void SetDataDirectory(std::string dir);
    static const std::string& DataDirectory();

    // Every regular file of <data>/<folder>, sorted by name. A missing folder gives an empty list.
    static std::vector<ResourceFile> LoadAll(const std::string& folder);
    // One file <data>/<path> (with its extension), or nothing.
    static std::optional<std::vector<uint8_t>> Load(const std::string& path);
};

} // namespace Platform
