/*
 * Looks up a folder's catalog label in a fixed map, by enum value or by member name.
 */
#include "ui/assets/AssetLabelManagement.h"

namespace Quarvel {

const std::map<int, std::string>& AssetLabelManagement::folderLabel() {
    static const std::map<int, std::string> labels{{static_cast<int>(EAssetFolder::Configs), "table"}};
    return labels;
}

std::optional<std::string> AssetLabelManagement::GetLabel(EAssetFolder folder) {
    auto it = folderLabel().find(static_cast<int>(folder));
    if (it == folderLabel().end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AssetLabelManagement::GetLabel(const std::string& folderName) {
    // Names only: a number ("1") parses to no member here.
    EAssetFolder folder = folderName == "Configs" ? EAssetFolder::Configs : static_cast<EAssetFolder>(0);
    // Value 0 is not in the map, so "Configs" gives "table" while "configs" or "1" gives nullopt.
    return GetLabel(folder);
}

} // namespace Quarvel
