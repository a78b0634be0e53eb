/*
 * Checks view classes against their templates and reports each mismatch as a line of text.
 * Validate loads a view's template and lets CheckElements test every declared element on a clone;
 * ValidateAll repeats this for all registered views. LayoutFaults is a separate check that takes a
 * window node and a screen size, lays out a clone, and looks for controls that are out of reach or
 * overlap. An empty result means that the check found nothing.
 */
#include "ui/window/UITemplateValidator.h"

#include "core/EntityEventSystem.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Controls.h"
#include "platform/Layout.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "ui/assets/ResourcesReferenceContainer.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace Quarvel {

namespace {

// Starts a fault line with the view it concerns, in the form "window Name (ViewName)". Without a
// widget class the template key stands in for the name.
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
    return "?";
}

// Where a control may lie: on the screen, or, along the axes a scroll list moves, anywhere on
// the list's content, which scrolling brings in.
struct Reach {
    // In the same space as PlacedControl's box: pixels from the screen's bottom left.
    Platform::Rect area;
    bool alongX = false, alongY = false;
};

// Points into the cloned tree, so it must not outlive the root that LayoutFaults owns.
struct PlacedControl {
    const Platform::Node* node;
    Platform::Rect box; // in the screen's space, pixels from its bottom left
    Reach reach;
};

// Takes the smallest upright rectangle around the four corners, so a rotated node gets a box
// larger than itself. The limits start at opposite extremes so that the first corner replaces
// both.
Platform::Rect BoxOn(const Platform::Node& node, const Platform::Node& screen) {
    Platform::Vec3 corners[4];
    node.Rect()->GetWorldCorners(corners);
    Platform::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Platform::Vec3 corner : corners) {
        const Platform::Vec2 p = screen.InverseTransformPoint(corner).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The shown controls of the tree, depth first. A scroll list counts as one: a finger drags it.
void CollectControls(const Platform::Node& node, const Platform::Node& screen, Reach reach, std::vector<PlacedControl>& out) {
    // A hidden node takes its whole subtree out of the check. The Rect test also protects BoxOn,
    // which uses the rect without checking it.
    if (!node.ActiveSelf() || node.Rect() == nullptr) return;
    const auto* control = node.GetComponent<Platform::Selectable>();
    const auto* scroll = node.GetComponent<Platform::ScrollRect>();
    // A disabled control is not listed itself, but its children are still walked.
    if ((control != nullptr && control->Enabled()) || (scroll != nullptr && scroll->Enabled()))
        out.push_back({&node, BoxOn(node, screen), reach});
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Platform::Node& child = *node.Child(i);
        Reach inner = reach;
        // The content of a scroll list above: it moves under its viewport.
        for (const Platform::Node* up = &node; up != nullptr; up = up->Parent()) {
            const auto* list = up->GetComponent<Platform::ScrollRect>();
            // The list is searched for upwards because its content need not be a direct child: a
            // viewport usually lies between them. The search stops at the first enabled list whose
            // content is this child.
            if (list == nullptr || !list->Enabled() || list->content.Get() != &child || child.Rect() == nullptr) continue;
            const Platform::Rect content = BoxOn(child, screen);
            // Only an axis that scrolls is widened. On a 1080 by 1920 screen, a vertical list with
            // content from y -80 to 1920 lets a button lie at y -50, but its x range must still
            // fit 0 to 1080.
            if (list->horizontal) inner.area.x = content.x, inner.area.width = content.width, inner.alongX = true;
            if (list->vertical) inner.area.y = content.y, inner.area.height = content.height, inner.alongY = true;
            break;
        }
        CollectControls(child, screen, inner, out);
    }
}

// True only if the whole box lies inside the area. Half a pixel is forgiven on each side, so a
// left edge at -0.4 passes and one at -0.6 does not.
bool Reaches(const Platform::Rect& box, const Platform::Rect& area) {
    constexpr float Slack = 0.5f;
    return box.x >= area.x - Slack && box.y >= area.y - Slack && box.x + box.width <= area.x + area.width + Slack &&
           box.y + box.height <= area.y + area.height + Slack;
}

// Less than a pixel of shared area is a shared edge, not an overlap.
bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    // Width and height of the shared part, negative when the boxes are apart. Spans 0 to 100 and
    // 99.5 to 200 share 0.5, which does not count.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

// Builds the path from the node upwards and stops at the window's parent, so the window's own name
// comes first and the screen node is left out.
std::string PathIn(const Platform::Node& node, const Platform::Node& window) {
    std::string path = node.Name();
    for (const Platform::Node* n = node.Parent(); n != nullptr && n != window.Parent(); n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

} // namespace

// Works on a clone, so the given window is not resized or moved by the layout pass.
std::vector<std::string> UITemplateValidator::LayoutFaults(const Platform::Node& window, Platform::Vec2 screen) {
    // A screen-sized parent with its origin at the bottom left, as the layer roots are.
    std::unique_ptr<Platform::Node> root = Platform::Node::CreateDetached("Screen");
    auto* rect = root->AddComponent<Platform::RectTransform>();
    rect->sizeDelta = screen;
    rect->pivot = {0, 0};
    Platform::Node* copy = root->AdoptChild(Platform::AssetStore::Clone(window));
    // Must come before the controls are collected, because their boxes are read from the laid-out
    // rects.
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    std::vector<PlacedControl> controls;
    CollectControls(*copy, *root, Reach{{0, 0, screen.x, screen.y}}, controls);
    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i) {
        const PlacedControl& a = controls[i];
        if (!Reaches(a.box, a.reach.area))
            faults.push_back(PathIn(*a.node, *copy) + (a.reach.alongX || a.reach.alongY ? " lies beyond the content its list scrolls" : " reaches outside the screen"));
        // Comes after the reach test, so the OverlapMeant mark excuses a control from overlap
        // faults only.
        if (a.node->GetComponent<OverlapMeant>() != nullptr) continue;
        // Starting at i + 1 reports each pair once and never compares a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& b = controls[j];
            // Nested controls share area by design, such as a button inside a scroll list, so they
            // are not compared.
            if (b.node->GetComponent<OverlapMeant>() != nullptr || b.node->IsChildOf(a.node) || a.node->IsChildOf(b.node)) continue;
            if (Overlap(a.box, b.box)) faults.push_back(PathIn(*a.node, *copy) + " overlaps " + PathIn(*b.node, *copy));
        }
    }
    return faults;
}

// Collects every view attribute of the registered types, and gives an empty list while there is no
// event system. ValidateAll would then report no faults because it had nothing to check.
std::vector<const UIViewAttribute*> UITemplateValidator::Views() {
    std::vector<const UIViewAttribute*> views;
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return views;
    for (const ClassInfo* info : events->GetTypes<UIViewAttribute>())
        info->ForEachAttribute<UIViewAttribute>([&](const UIViewAttribute& view) { views.push_back(&view); });
    return views;
}

// Reports at most one fault per element, since each later test needs the earlier one to hold: the
// kind can only be tested on a node that was found.
void UITemplateValidator::CheckElements(const UIViewAttribute& view, const Platform::Node& root, std::vector<std::string>& faults) {
    // The widget classes that some registered view names as its own; a widget element of any other
    // class is a fault.
    std::unordered_set<const EntityType*> widgetsWithTemplates;
    for (const UIViewAttribute* other : Views())
        if (other->WidgetClass != nullptr) widgetsWithTemplates.insert(other->WidgetClass);
    for (const UIElementDesc& element : view.Elements()) {
        std::string where = Owner(view) + ", element " + element.getter + " at " + element.path + ": ";
        Platform::Node* node = root.Find(element.path);
        if (node == nullptr) {
            faults.push_back(where + "no object at that path");
            continue;
        }
        if (!element.hasKind(*node)) {
            faults.push_back(where + "the object has no " + element.typeName + " (" + KindName(element.kind) + ")");
            continue;
        }
        if (element.widgetClass != nullptr && widgetsWithTemplates.count(element.widgetClass()) == 0)
            faults.push_back(where + "the widget class " + element.widgetClass()->Name + " has no template");
    }
}

// A window's TemplateKey is looked up in the key table to get the path, while a widget's is used
// as the path itself. A missing key or template ends the check early, as there is then no tree to
// test.
std::vector<std::string> UITemplateValidator::Validate(const UIViewAttribute& view, Platform::AssetStore& store,
                                                       const ResourcesReferenceContainer& keys) {
    std::vector<std::string> faults;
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
    std::unique_ptr<Platform::Node> copy = Platform::AssetStore::Clone(asset->Root());
    CheckElements(view, *copy, faults);
    return faults;
}

// Keeps the order of Views, so one view's faults stay together. Layout is not checked here;
// LayoutFaults has to be called for that.
std::vector<std::string> UITemplateValidator::ValidateAll(Platform::AssetStore& store, const ResourcesReferenceContainer& keys) {
    std::vector<std::string> faults;
    for (const UIViewAttribute* view : Views())
        for (std::string& fault : Validate(*view, store, keys)) faults.push_back(std::move(fault));
    return faults;
}

} // namespace Quarvel
