#include "core/InGameConsoleCustom.h"

#include "platform/Console.h"
#include "platform/EventSystem.h"
#include "platform/Host.h"

namespace Quarvel {

void InGameConsoleCustom::Awake() {
    Platform::Host* host = Platform::Host::Instance();
    if (host == nullptr || listenerId_ >= 0) return;
    listenerId_ = host->Events().onFingerDown.AddListener([this](const Platform::Finger&) { OnFingerDown(); });
}

void InGameConsoleCustom::OnDestroy() {
    if (listenerId_ < 0) return;
    if (Platform::Host* host = Platform::Host::Instance()) host->Events().onFingerDown.RemoveListener(listenerId_);
    listenerId_ = -1;
}

void InGameConsoleCustom::OnFingerDown() {
    Platform::Host* host = Platform::Host::Instance();
    // The finger that just went down is counted.
    if (host == nullptr || host->Events().ActiveFingers().size() < static_cast<size_t>(FingersToToggle)) return;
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
    _windowActive = !_windowActive;
}

} // namespace Quarvel
