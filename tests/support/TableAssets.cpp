/*
 * Finds the data and source folders and hands out the built table assets, either as shipped or as
 * altered copies. The variants start from the one cached list in ShippedAssets, which is never
 * changed itself, and check names against it first.
 */
#include "support/TableAssets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace TestSupport {

namespace {

void RequireShipped(const std::string& name) {
    const auto& shipped = ShippedAssets();
    if (std::none_of(shipped.begin(), shipped.end(), [&](const auto& asset) { return asset.name == name; }))
        throw std::invalid_argument("no shipped asset " + name);
}

} // namespace

std::string DataDir() {
    // A variable that is set wins even when empty. Otherwise <build>/tests/x leads to
    // <build>/data.
    if (const char* dir = std::getenv("VORLANE_DATA")) return dir;
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "data").string();
}

std::string SourceDir() {
    if (const char* dir = std::getenv("VORLANE_SOURCE")) return dir;
    // The build's own source folder: __FILE__ may be relative under a compiler cache.
    return VORLANE_SOURCE_DIR;
}

const std::vector<Platform::ResourceFile>& ShippedAssets() {
    // The first call also points the process-wide data directory at DataDir(); later calls leave
    // it alone.
    static const std::vector<Platform::ResourceFile> assets = [] {
        Platform::ResourceFolder::SetDataDirectory(DataDir());
        return Platform::ResourceFolder::LoadAll("Configs");
    }();
    return assets;
}

std::vector<Platform::ResourceFile> ShippedAssetsWith(const std::vector<Platform::ResourceFile>& replacements) {
    // All names are checked before anything is copied. If a name is given twice, the later bytes
    // win.
    for (const auto& replacement : replacements) RequireShipped(replacement.name);
    std::vector<Platform::ResourceFile> assets = ShippedAssets();
    for (auto& asset : assets)
        for (const auto& replacement : replacements)
            if (asset.name == replacement.name) asset.bytes = replacement.bytes;
    return assets;
}

std::vector<Platform::ResourceFile> ShippedAssetsWith(const std::string& name, std::vector<uint8_t> bytes) {
    return ShippedAssetsWith(std::vector<Platform::ResourceFile>{{name, std::move(bytes)}});
}

std::vector<Platform::ResourceFile> ShippedAssetsWithout(const std::string& name) {
    RequireShipped(name);
    std::vector<Platform::ResourceFile> assets;
    for (const auto& asset : ShippedAssets())
        if (asset.name != name) assets.push_back(asset);
    return assets;
}

} // namespace TestSupport
