#pragma once
// A catalog reference typed to a text asset, made from the asset's guid (its key).
#include "platform/AssetReference.h"

#include <string>

namespace Quarvel {

class AssetRefTextFile final : public Platform::AssetReference {
public:
    explicit AssetRefTextFile(std::string guid) : Platform::AssetReference(std::move(guid), Platform::AssetType::Text) {}
};

} // namespace Quarvel
