/*
 * Hands out shader property ids and reads floats from a property block, with a fallback for ids
 * not set.
 */
#include "platform/MeshRenderer.h"

#include <unordered_map>

namespace Platform {

int ShaderProperty::PropertyToID(const std::string& name) {
    static std::unordered_map<std::string, int> ids;
    // emplace leaves a known name untouched, so it keeps its id; new names get 1, 2, 3 and so on,
    // and 0 is never issued.
    auto [it, added] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? fallback : it->second;
}

} // namespace Platform
