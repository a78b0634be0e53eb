#pragma once
// Checks window and widget templates against the element tables of their views: every element
// must resolve by its direct path (not the depth-first fallback) with its kind, and every
// sub-widget's class must have a registered view with a template. And lays windows out at a
// screen size to find the controls a finger cannot tell apart or reach.
#include "platform/Component.h"
#include "platform/Math.h"
#include "ui/window/UIViewAttribute.h"

#include <string>
#include <vector>

namespace Platform {
class AssetStore;
class Node;
} // namespace Platform

namespace Quarvel {

class ResourcesReferenceContainer;

// Marks a control in a template whose overlap with other controls is meant (a lock laid over the
// cell it unlocks): the layout check lets it pass.
class OverlapMeant final : public Platform::Component {};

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
    // The window laid out on a screen of `screen` pixels as it shows: one line per pair of shown
    // controls (scroll lists count) that overlap, neither inside the other nor marked
    // OverlapMeant, and per shown control that reaches outside the screen - or, inside a scroll
    // list, along the axes it scrolls, outside the list's content.
    static std::vector<std::string> LayoutFaults(const Platform::Node& window, Platform::Vec2 screen);
};

} // namespace Quarvel
