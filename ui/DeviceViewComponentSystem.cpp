/*
 * Links the engine-side device control to the game's events: Awake subscribes to its focus and
 * pause changes, the handlers publish them on the component's domain scene, and Destroy
 * unsubscribes. The listener ids stored on the component connect the two ends, so Destroy must see
 * the values Awake wrote.
 */
#include "ui/DeviceViewComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/EventSystemEvents.h"
#include "core/Global.h"
#include "core/WeakRef.h"
#include "ui/DeviceControl.h"

namespace Quarvel {

void DeviceViewComponentSystem::SetFrameRate(DeviceViewComponent&) { DeviceControl::SetFrameRate(); }

void DeviceViewComponentSystem::OnApplicationFocus(DeviceViewComponent& self, bool hasFocus) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "DeviceViewComponent");
    EntityEventSystem::Instance()->Publish(scene, AppFocusEvent{hasFocus});
}

void DeviceViewComponentSystem::OnApplicationPause(DeviceViewComponent& self, bool pauseStatus) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "DeviceViewComponent");
    EntityEventSystem::Instance()->Publish(scene, AppPauseEvent{pauseStatus});
}

void DeviceViewComponentSystem::DeviceViewComponentAwakeSystem::Awake(DeviceViewComponent& self) {
    DeviceViewComponent::Instance = &self;
    Global* global = Global::Instance();
    auto* control = global != nullptr ? dynamic_cast<DeviceControl*>(global->deviceControl) : nullptr;
    self.deviceControl = control;
    // Without a control the component still exists and is the Instance, but it receives no focus
    // or pause changes.
    if (control == nullptr) return;
    // The control holds these listeners, so they keep a weak reference and do nothing once the
    // component is gone.
    WeakRef<DeviceViewComponent> weak(self);
    self.focusListener = control->OnFocus.AddListener([weak](bool focus) {
        if (DeviceViewComponent* device = weak.Get()) OnApplicationFocus(*device, focus);
    });
    self.pauseListener = control->OnPause.AddListener([weak](bool pause) {
        if (DeviceViewComponent* device = weak.Get()) OnApplicationPause(*device, pause);
    });
}

void DeviceViewComponentSystem::DeviceViewComponentDestroySystem::Destroy(DeviceViewComponent& self) {
    // Empty when Awake found no control, in which case there is nothing to remove.
    if (DeviceControl* control = self.deviceControl.Get()) {
        control->OnFocus.RemoveListener(self.focusListener);
        control->OnPause.RemoveListener(self.pauseListener);
    }
    self.deviceControl = nullptr;
    // Cleared only if it still points here, so destroying an old component does not drop a newer
    // one.
    if (DeviceViewComponent::Instance == &self) DeviceViewComponent::Instance = nullptr;
}

} // namespace Quarvel
