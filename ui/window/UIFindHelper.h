#pragma once
// Child lookup by path with a depth-first fallback: at every node the direct path is tried
// before the node's children are searched in order, so the shallowest match along the walk wins.
#include "platform/Node.h"

#include <string_view>

namespace Quarvel {

class UIFindHelper {
public:
    static Platform::Node* FindDeepChild(const Platform::Node& target, std::string_view path);
    // The first component of kind T on the node found, or null.
    template <class T>
    static T* FindDeepChild(const Platform::Node& target, std::string_view path) {
        Platform::Node* node = FindDeepChild(target, path);
        return node == nullptr ? nullptr : node->GetComponent<T>();
    }
};

} // namespace Quarvel
