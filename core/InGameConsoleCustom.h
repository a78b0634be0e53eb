#pragma once
// Shows or hides the debug console's log window when five fingers touch the screen.
#include "platform/Component.h"

namespace Quarvel {

class InGameConsoleCustom final : public Platform::Behaviour {
public:
    static constexpr int FingersToToggle = 5;

    // Whether the console's log window is meant to be visible.
    bool _windowActive = true;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnFingerDown();
    int listenerId_ = -1;
};

} // namespace Quarvel
