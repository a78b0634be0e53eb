/*
 * Resolves a view's elements by index: one index picks a path in ElementTable and a slot in slots_
 * that caches what was found or made. An awake system sets uiTransform first, since every lookup
 * starts there.
 */
#include "ui/window/UIViewComponent.h"

#include "ui/window/UIWindow.h"

namespace Quarvel {

bool UIViewComponent::RootOrLog() const {
    if (uiTransform) return true;
    LogPrinter::Error("uiTransform is null.");
    return false;
}

UIViewComponent::Slot& UIViewComponent::SlotAt(int index) {
    // Grown to the whole table at once, so a Slot reference held by a caller stays valid across
    // later calls.
    if (slots_.size() < ElementTable().size()) slots_.resize(ElementTable().size());
    return slots_[static_cast<size_t>(index)];
}

Platform::Component* UIViewComponent::Control(int index, Platform::Component* (*pick)(Platform::Node&)) {
    if (!RootOrLog()) return nullptr;
    Slot& slot = SlotAt(index);
    if (Platform::Component* cached = slot.control.Get()) return cached;
    Platform::Node* node = UIFindHelper::FindDeepChild(*uiTransform, ElementTable()[static_cast<size_t>(index)].path);
    Platform::Component* found = node == nullptr ? nullptr : pick(*node);
    slot.control = found;
    return found;
}

Platform::Node* UIViewComponent::FindWidgetNode(int index) {
    // Callers check the root first, as ES_Get does with RootOrLog, because uiTransform is
    // dereferenced here.
    const UIElementDesc& desc = ElementTable()[static_cast<size_t>(index)];
    Platform::Node* node = UIFindHelper::FindDeepChild(*uiTransform, desc.path);
    Slot& slot = SlotAt(index);
    if (node == nullptr && !slot.missingLogged) {
        slot.missingLogged = true;
        LogPrinter::Error(GetEntityType().Name + ": no widget object at " + desc.path);
    }
    return node;
}

void UIViewComponent::DestroyWidget() {
    for (Slot& slot : slots_) {
        // A widget may have been disposed already, so it is checked before Dispose.
        if (slot.widget != nullptr && !slot.widget->IsDisposed()) slot.widget->Dispose();
        slot.widget = nullptr;
        slot.control.Reset();
        slot.missingLogged = false;
    }
    uiTransform.Reset();
}

void UIViewComponentSystem::AwakeWindowView(UIViewComponent& self) {
    // Goes up from view to logic component to window; a break in that chain leaves the root null.
    Entity* logic = self.Parent();
    auto* window = logic == nullptr ? nullptr : dynamic_cast<UIWindow*>(logic->Parent());
    self.uiTransform = window == nullptr ? nullptr : window->UITransform();
}

void UIViewComponentSystem::AwakeWidgetView(UIViewComponent& self, Platform::Node* transform) { self.uiTransform = transform; }

} // namespace Quarvel
