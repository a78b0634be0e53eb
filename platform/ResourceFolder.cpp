#include "platform/ResourceFolder.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace Platform {

namespace {
std::string& Dir() {
    static std::string dir = "data";
    return dir;
}

// A link counts by what it points at.
bool IsRegularFile(const std::string& path, unsigned char type) {
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name without its extension, as the file system has it (".hidden" keeps its dot).
std::string_view Stem(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}
} // namespace

void ResourceFolder::SetDataDirectory(std::string dir) { Dir() = std::move(dir); }

const std::string& ResourceFolder::DataDirectory() { return Dir(); }

std::vector<ResourceFile> ResourceFolder::LoadAll(const std::string& folder) {
    std::vector<ResourceFile> files;
    const std::string root = (fs::path(Dir()) / folder).string();
    // Read by hand: the library's directory entries build a path object each.
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = root + "/" + entry->d_name;
        if (!IsRegularFile(path, entry->d_type)) continue;
        auto bytes = FileBytes::Read(path);
        if (!bytes) continue;
        files.push_back({std::string(Stem(name)), std::move(*bytes)});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), [](const ResourceFile& a, const ResourceFile& b) { return a.name < b.name; });
    return files;
}

std::optional<std::vector<uint8_t>> ResourceFolder::Load(const std::string& path) {
    return FileBytes::Read((fs::path(Dir()) / path).string());
}

} // namespace Platform
