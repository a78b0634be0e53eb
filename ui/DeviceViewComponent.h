#pragma once
// The game half of the device bridge, on the root scene: the entry object's focus and pause
// changes become AppFocusEvent and AppPauseEvent; the frame rate is set through it.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Object.h"

namespace Quarvel {

class DeviceControl;

class DeviceViewComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(DeviceViewComponent)
public:
    inline static DeviceViewComponent* Instance = nullptr;
    Platform::Handle<DeviceControl> deviceControl;
    int focusListener = 0;
    int pauseListener = 0;
};

class DeviceViewComponentSystem {
public:
    static void SetFrameRate(DeviceViewComponent& self);
    static void OnApplicationFocus(DeviceViewComponent& self, bool hasFocus);
    static void OnApplicationPause(DeviceViewComponent& self, bool pauseStatus);

    class DeviceViewComponentAwakeSystem final : public AwakeSystem<DeviceViewComponent> {
    protected:
        void Awake(DeviceViewComponent& self) override;
    };
    class DeviceViewComponentDestroySystem final : public DestroySystem<DeviceViewComponent> {
    protected:
        void Destroy(DeviceViewComponent& self) override;
    };
};

} // namespace Quarvel
