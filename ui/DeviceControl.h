#pragma once
// The engine half of the device bridge, on the entry object: keeps the screen awake and raises
// the host's focus and pause changes for its subscriber (DeviceViewComponent).
#include "platform/Component.h"
#include "platform/UIEvent.h"

namespace Quarvel {

class DeviceControl final : public Platform::Behaviour {
public:
    Platform::UIEvent<bool> OnFocus;
    Platform::UIEvent<bool> OnPause;

    // The engine's target frame rate to 60.
    static void SetFrameRate();

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override { OnFocus.Invoke(hasFocus); }
    void OnApplicationPause(bool paused) override { OnPause.Invoke(paused); }
};

} // namespace Quarvel
