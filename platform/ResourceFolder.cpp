#include "platform/ResourceFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace Platform {

namespace {
std::string& Dir() {
    static std::string dir = "data";
    return dir;
}

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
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
        auto bytes = ReadAll(entry.path());
        if (!bytes) continue;
        files.push_back({entry.path().stem().string(), std::move(*bytes)});
    }
    std::sort(files.begin(), files.end(), [](const ResourceFile& a, const ResourceFile& b) { return a.name < b.name; });
    return files;
}

std::optional<std::vector<uint8_t>> ResourceFolder::Load(const std::string& path) {
    return ReadAll(fs::path(Dir()) / path);
}

} // namespace Platform
