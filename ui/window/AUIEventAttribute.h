#pragma once
// The per-class window handler and the attribute that registers it:
//
//     r.Attribute<AUIEventAttribute, UISettingEventHandler>(UISetting::StaticType(), "UI_Setting");
#include "core/EntityCore.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/window/UIWindow.h"

#include <string>

namespace Quarvel {

class AUIEventAttribute : public BaseAttribute {
public:
    AUIEventAttribute(const EntityType& windowId, std::string windowPath) : WindowID(&windowId), WindowPath(std::move(windowPath)) {}
    const EntityType* WindowID;
    std::string WindowPath;
};

// One stateless object per window class; the manager calls the steps in this order.
class IAUIEventHandler : public Object {
public:
    // Once, right after the template is instantiated: sets the layer.
    virtual void OnInitWindowData(UIWindow& window) = 0;
    // Once, after the object is parented: adds the logic and view components.
    virtual KivTask<> OnInitComponentAsync(Ref<UIWindow> window) = 0;
    // Once, after the components: the listeners.
    virtual void OnRegisterUIEvent(UIWindow& window) = 0;
    // At every show that is not a no-op.
    virtual KivTask<> OnShowWindowAsync(Ref<UIWindow> window, Ref<Entity> contextData) = 0;
    // At every hide of a visible window.
    virtual void OnHideWindow(UIWindow& /*window*/) {}
    // Before the template instance is released.
    virtual void BeforeUnload(UIWindow& /*window*/) {}
};

} // namespace Quarvel
