/*
 * Gives assets their display names and answers lookups by name in the data read for them. The
 * lookups compare exactly, case included, and walk the lists from the front.
 */
#include "platform/Asset.h"

#include "platform/Node.h"

namespace Platform {

const char* AssetTypeName(AssetType type) {
    switch (type) {
    case AssetType::Template: return "template";
    case AssetType::Sprite: return "sprite";
    case AssetType::AudioClip: return "audio clip";
    case AssetType::SkeletonData: return "skeleton data";
    case AssetType::KeyTable: return "key table";
    case AssetType::Text: return "text";
    case AssetType::Atlas: return "atlas";
    case AssetType::AnimatorController: return "animator controller";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

Asset::~Asset() = default;

std::string Asset::Name() const {
    // "ui/sprites/Coin" gives "Coin"; a path without a slash is its own name.
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool SkeletonData::HasSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s == name) return true;
    return false;
}

bool SkeletonData::HasSlot(const std::string& name) const {
    for (const auto& s : slots)
        if (s == name) return true;
    return false;
}

bool AnimatorController::HasState(const std::string& name) const {
    for (const auto& s : states)
        if (s == name) return true;
    return false;
}

bool Atlas::HasRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r == name) return true;
    return false;
}

float SkeletonData::AnimationDuration(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return a.duration;
    // Zero can be a real duration, so a missing animation is told by the sign.
    return -1;
}

// Defined here because destroying root_ needs the full Node type, which the header only declares.
Template::Template() = default;
Template::~Template() = default;

} // namespace Platform
