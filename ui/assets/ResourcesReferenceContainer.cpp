/*
 * Fills the key table from the data folder and lets code add single keys afterwards.
 */
#include "ui/assets/ResourcesReferenceContainer.h"

#include "core/LogPrinter.h"

#include <stdexcept>

namespace Quarvel {

void ResourcesReferenceContainer::Load(const std::string& dataRoot) {
    // Cleared first, so LoadErrors describes the latest read alone.
    loadErrors_.clear();
    childDict = Platform::AssetKeyTable::ReadFolder(dataRoot, KeysFolder, loadErrors_);
    for (const std::string& error : loadErrors_) LogPrinter::Error("key table: " + error);
}

void ResourcesReferenceContainer::Add(const std::string& key, const std::string& path) {
    // A key already filed is refused with an exception.
    if (!childDict.Add(key, path)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

} // namespace Quarvel
