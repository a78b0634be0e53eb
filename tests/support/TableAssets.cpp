#include "support/TableAssets.h"

#include <cstdlib>
#include <filesystem>

namespace TestSupport {

std::string DataDir() {
    if (const char* dir = std::getenv("VORLANE_DATA")) return dir;
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "data").string();
}

const std::vector<Platform::ResourceFile>& ShippedAssets() {
    static const std::vector<Platform::ResourceFile> assets = [] {
        Platform::ResourceFolder::SetDataDirectory(DataDir());
        return Platform::ResourceFolder::LoadAll("Configs");
    }();
    return assets;
}

} // namespace TestSupport
