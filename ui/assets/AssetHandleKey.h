#pragma once
// The key of a catalog handle: the owner (an entity Id) and the address.
#include <cstdint>
#include <functional>
#include <string>

namespace Quarvel {

struct AssetHandleKey {
    int64_t item1 = 0;
    std::string item2;

    friend bool operator==(const AssetHandleKey& a, const AssetHandleKey& b) { return a.item1 == b.item1 && a.item2 == b.item2; }
};

struct AssetHandleKeyHash {
    size_t operator()(const AssetHandleKey& key) const noexcept {
        size_t h = std::hash<int64_t>{}(key.item1);
        return h ^ (std::hash<std::string>{}(key.item2) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};

} // namespace Quarvel
