#pragma once
// Checks window and widget templates against the element tables of their views: every element
// must resolve by its direct path (not the depth-first fallback) with its kind, and every
// sub-widget's class must have a registered view with a template.
#include "ui/UIViewAttribute.h"

#include <string>
#include <vector>

namespace Platform {
class AssetStore;
class Node;
} // namespace Platform

namespace Quarvel {

class ResourcesReferenceContainer;

class UITemplateValidator {
public:
    // Every view of the event system's registry, its template instantiated from the store (a
    // window key resolved through the key table). One line per fault.
    static std::vector<std::string> ValidateAll(Platform::AssetStore& store, const ResourcesReferenceContainer& keys);
    static std::vector<std::string> Validate(const UIViewAttribute& view, Platform::AssetStore& store, const ResourcesReferenceContainer& keys);
    // The elements of one view against an object tree.
    static void CheckElements(const UIViewAttribute& view, const Platform::Node& root, std::vector<std::string>& faults);
    // The registered views, in registration order.
    static std::vector<const UIViewAttribute*> Views();
};

} // namespace Quarvel
