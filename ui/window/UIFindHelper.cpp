/*
 * Retries the whole path below each node, so "A/B" matches only where B sits directly under A;
 * otherwise null.
 */
#include "ui/window/UIFindHelper.h"

namespace Quarvel {

Platform::Node* UIFindHelper::FindDeepChild(const Platform::Node& target, std::string_view path) {
    if (Platform::Node* direct = target.Find(path)) return direct;
    for (size_t i = 0; i < target.ChildCount(); ++i) {
        if (Platform::Node* found = FindDeepChild(*target.Child(i), path)) return found;
    }
    return nullptr;
}

} // namespace Quarvel
