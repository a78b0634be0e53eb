#pragma once
// The base of every window view and sub-widget view: the root transform of the widget's object
// tree and the cache of its elements (UIElementDesc.h). Controls are found once and cached; a
// control whose object is gone, or that was not found, is searched again at the next access.
// Sub-widgets are made on first use as child entities of the view and disposed by DestroyWidget.
#include "core/Entity.h"
#include "core/LogPrinter.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/window/UIElementDesc.h"
#include "ui/window/UIFindHelper.h"

#include <string>
#include <vector>

namespace Quarvel {

class UIViewComponent : public Entity {
public:
    static constexpr UIElementKind E_Kind = UIElementKind::Control;
    static constexpr UIElementKind EG_Kind = UIElementKind::Group;
    static constexpr UIElementKind ES_Kind = UIElementKind::Widget;
    static constexpr UIElementKind N_Kind = UIElementKind::Node;

    Platform::Handle<Platform::Node> uiTransform;

    virtual const std::vector<UIElementDesc>& ElementTable() const = 0;

    // Disposes every sub-widget this view made, then forgets every element and the root.
    void DestroyWidget();

protected:
    template <class T>
    T* E_Get(int index) {
        return static_cast<T*>(Control(index, [](Platform::Node& n) -> Platform::Component* { return n.GetComponent<T>(); }));
    }
    template <class T>
    T* EG_Get(int index) {
        return static_cast<T*>(Control(index, [](Platform::Node& n) -> Platform::Component* { return n.Rect(); }));
    }
    template <class T>
    T* N_Get(int index) {
        if (!RootOrLog()) return nullptr;
        return UIFindHelper::FindDeepChild(*uiTransform, ElementTable()[index].path);
    }
    template <class W>
    W* ES_Get(int index) {
        if (!RootOrLog()) return nullptr;
        Slot& slot = SlotAt(index);
        if (slot.widget != nullptr && !slot.widget->IsDisposed()) return static_cast<W*>(slot.widget.get());
        Platform::Node* node = FindWidgetNode(index);
        W* widget = this->AddChild<W>();
        widget->template AddComponent<typename W::ViewComponent>(node);
        slot.widget = Ref<Entity>(widget);
        return widget;
    }

private:
    struct Slot {
        Platform::Handle<Platform::Component> control;
        Ref<Entity> widget;
        bool missingLogged = false;
    };
    bool RootOrLog() const;
    Slot& SlotAt(int index);
    Platform::Component* Control(int index, Platform::Component* (*pick)(Platform::Node&));
    // The widget's child; a missing one is logged once.
    Platform::Node* FindWidgetNode(int index);

    std::vector<Slot> slots_;
};

class UIViewComponentSystem {
public:
    // A window view's root: the object of the UIWindow that owns its logic component.
    static void AwakeWindowView(UIViewComponent& self);
    static void AwakeWidgetView(UIViewComponent& self, Platform::Node* transform);
};

// The life-cycle systems every view shares.
template <class V>
class UIWindowViewAwakeSystem final : public AwakeSystem<V> {
protected:
    void Awake(V& self) override { UIViewComponentSystem::AwakeWindowView(self); }
};
template <class V>
class UIWidgetViewAwakeSystem final : public AwakeSystem<V, Platform::Node*> {
protected:
    void Awake(V& self, Platform::Node* transform) override { UIViewComponentSystem::AwakeWidgetView(self, transform); }
};
template <class V>
class UIViewDestroySystem final : public DestroySystem<V> {
protected:
    void Destroy(V& self) override { self.DestroyWidget(); }
};

} // namespace Quarvel
