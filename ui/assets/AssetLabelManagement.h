#pragma once
// The catalog label of each asset folder.
#include "ui/assets/EAssetFolder.h"

#include <map>
#include <optional>
#include <string>

namespace Quarvel {

class AssetLabelManagement {
public:
    static const std::map<int, std::string>& folderLabel();
    static std::optional<std::string> GetLabel(EAssetFolder folder);
    // The folder by its member name ("Configs"); a name that is no member has no label.
    static std::optional<std::string> GetLabel(const std::string& folderName);
};

} // namespace Quarvel
