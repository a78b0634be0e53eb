/*
 * Keeps one finger-down listener registered from Awake to OnDestroy; a press made with enough
 * fingers down flips the console between shown and hidden.
 */
#include "core/InGameConsoleCustom.h"

#include "platform/Console.h"
#include "platform/PointerRouter.h"
#include "platform/Host.h"

namespace Quarvel {

void InGameConsoleCustom::Awake() {
    Platform::Host* host = Platform::Host::Instance();
    // A non-negative id means a listener is registered, so a repeated Awake adds no second one.
    if (host == nullptr || listenerId_ >= 0) return;
    listenerId_ = host->Pointers().onFingerDown.AddListener([this](const Platform::Finger&) { OnFingerDown(); });
}

void InGameConsoleCustom::OnDestroy() {
    if (listenerId_ < 0) return;
    // The listener captured this, so it has to go before the component does.
    if (Platform::Host* host = Platform::Host::Instance()) host->Pointers().onFingerDown.RemoveListener(listenerId_);
    listenerId_ = -1;
}

void InGameConsoleCustom::OnFingerDown() {
    Platform::Host* host = Platform::Host::Instance();
    // The finger that just went down is counted.
    if (host == nullptr || host->Pointers().ActiveFingers().size() < static_cast<size_t>(FingersToToggle)) return;
    Platform::Console* console = Platform::Console::Instance();
    if (_windowActive) {
        if (console != nullptr) {
            console->SetLogWindowVisible(false);
            console->SetPopupEnabled(false);
        }
    } else if (console != nullptr) {
        console->SetPopupEnabled(true);
        console->SetLogWindowVisible(true);
    }
    // The test is for at least five, so with five fingers held a sixth press flips back.
    _windowActive = !_windowActive;
}

} // namespace Quarvel
