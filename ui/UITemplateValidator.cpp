/*
 * Collects faults as text lines instead of stopping at the first one. ValidateAll runs Validate on
 * each registered view; Validate finds and clones the template, then CheckElements compares the
 * clone with the view's element table. A fault that leaves no template to inspect ends that view
 * only, and the others are still checked.
 */
#include "ui/UITemplateValidator.h"

#include "core/EntityEventSystem.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Node.h"
#include "ui/ResourcesReferenceContainer.h"

#include <memory>
#include <unordered_set>

namespace Quarvel {

namespace {

// Names the view at the start of each fault line. A view without a widget class is shown by its
// template key.
std::string Owner(const UIViewAttribute& view) {
    return (view.IsWindow ? "window " : "widget ") + (view.WidgetClass != nullptr ? view.WidgetClass->Name : view.TemplateKey) +
           " (" + view.ViewName + ")";
}

const char* KindName(UIElementKind kind) {
    switch (kind) {
    case UIElementKind::Control: return "control";
    case UIElementKind::Group: return "group";
    case UIElementKind::Widget: return "widget";
    case UIElementKind::Node: return "node";
    }
    // Reached only by a value that none of the cases lists.
    return "?";
}

} // namespace

// The pointers refer to attributes held by the class registry, so the caller must not delete them.
// A class with several view attributes adds one entry for each. Without an event system the list
// is empty, and ValidateAll then reports no faults.
std::vector<const UIViewAttribute*> UITemplateValidator::Views() {
    std::vector<const UIViewAttribute*> views;
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return views;
    for (const ClassInfo* info : events->GetTypes<UIViewAttribute>())
        info->ForEachAttribute<UIViewAttribute>([&](const UIViewAttribute& view) { views.push_back(&view); });
    return views;
}

void UITemplateValidator::CheckElements(const UIViewAttribute& view, const Platform::Node& root, std::vector<std::string>& faults) {
    // Built from the whole registry on every call, because an element may name a widget class
    // whose view is registered anywhere.
    std::unordered_set<const EntityType*> widgetsWithTemplates;
    for (const UIViewAttribute* other : Views())
        if (other->WidgetClass != nullptr) widgetsWithTemplates.insert(other->WidgetClass);
    for (const UIElementDesc& element : view.Elements()) {
        std::string where = Owner(view) + ", element " + element.getter + " at " + element.path + ": ";
        Platform::Node* node = root.Find(element.path);
        if (node == nullptr) {
            faults.push_back(where + "no object at that path");
            // The later checks need the node, so an element reports at most one fault.
            continue;
        }
        if (!element.hasKind(*node)) {
            faults.push_back(where + "the object has no " + element.typeName + " (" + KindName(element.kind) + ")");
            continue;
        }
        // This looks at registration only; whether that widget's own template loads is found when
        // its view is validated.
        if (element.widgetClass != nullptr && widgetsWithTemplates.count(element.widgetClass()) == 0)
            faults.push_back(where + "the widget class " + element.widgetClass()->Name + " has no template");
    }
}

std::vector<std::string> UITemplateValidator::Validate(const UIViewAttribute& view, Platform::AssetStore& store,
                                                       const ResourcesReferenceContainer& keys) {
    std::vector<std::string> faults;
    // For a widget the key is already the path; only windows go through the key table.
    std::string path = view.TemplateKey;
    if (view.IsWindow) {
        std::optional<std::string> resolved = keys.Get(view.TemplateKey);
        if (!resolved) {
            faults.push_back(Owner(view) + ": the key " + view.TemplateKey + " is not in the key table");
            return faults;
        }
        path = *resolved;
    }
    auto* asset = store.Load<Platform::Template>(path);
    if (asset == nullptr) {
        faults.push_back(Owner(view) + ": no template at " + path);
        return faults;
    }
    // The elements are looked up in a private copy, which is destroyed on return.
    std::unique_ptr<Platform::Node> copy = Platform::AssetStore::Clone(asset->Root());
    CheckElements(view, *copy, faults);
    return faults;
}

std::vector<std::string> UITemplateValidator::ValidateAll(Platform::AssetStore& store, const ResourcesReferenceContainer& keys) {
    std::vector<std::string> faults;
    for (const UIViewAttribute* view : Views())
        for (std::string& fault : Validate(*view, store, keys)) faults.push_back(std::move(fault));
    return faults;
}

} // namespace Quarvel
