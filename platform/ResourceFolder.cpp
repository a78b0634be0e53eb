#include "platform/ResourceFolder.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace Platform {

namespace {
std::string& Dir() {
    static std::string dir = "data";
    return dir;
}
} // namespace

void ResourceFolder::SetDataDirectory(std::string dir) { Dir() = std::move(dir); }

const std::string& ResourceFolder::DataDirectory() { return Dir(); }

std::vector<ResourceFile> ResourceFolder::LoadAll(const std::string& folder) {
    std::vector<ResourceFile> files;
    std::error_code ec;
    fs::path root = fs::path(Dir()) / folder;
    if (!fs::is_directory(root, ec)) return files;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        auto bytes = FileBytes::Read(entry.path());
        if (!bytes) continue;
        files.push_back({entry.path().stem().string(), std::move(*bytes)});
    }
    std::sort(files.begin(), files.end(), [](const ResourceFile& a, const ResourceFile& b) { return a.name < b.name; });
    return files;
}

std::optional<std::vector<uint8_t>> ResourceFolder::Load(const std::string& path) {
    return FileBytes::Read(fs::path(Dir()) / path);
}

} // namespace Platform
