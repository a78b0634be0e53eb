/*
 * Starts a tween and then waits on a timer for the same length of time. The two are not connected:
 * no wrapper keeps its tween or awaits its end, so the task's completion comes from WaitScaled
 * alone, and the token reaches only that wait.
 */
#include "ui/media/TweenWrap.h"

#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Tweens.h"

#include <cmath>
#include <string>

namespace Quarvel {

KivTask<> TweenWrap::WaitScaled(float duration, KivCancellationTokenRef token) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // Without the timer the task completes at once, so a caller goes on while the tween is still
    // running.
    if (timeScale == nullptr || !timeScale->ScaleTimerComponent) {
        LogPrinter::Error("TweenWrap: no scaled timer");
        co_return;
    }
    // In float like the duration itself: 0.7 s waits 700 ms, not 699.
    auto ms = static_cast<int64_t>(duration * 1000.0f);
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, ms, token);
}

KivTask<> TweenWrap::DoMoveWrap(Platform::Node* transform, Platform::Vec3 endPosition, float duration, Platform::Ease ease,
                                KivCancellationTokenRef token) {
    Platform::Tweens::DoMove(transform, endPosition, duration).SetEase(ease);
    co_await WaitScaled(duration, token);
}

KivTask<> TweenWrap::DoFadeWrap(Platform::Graphic* graphic, float endAlpha, float duration, KivCancellationTokenRef token) {
    Platform::Tweens::DoFade(graphic, endAlpha, duration);
    co_await WaitScaled(duration, token);
}

KivTask<> TweenWrap::DoFillAmount(Platform::Image* image, float end, float duration, KivCancellationTokenRef token) {
    Platform::Tweens::DoFillAmount(image, end, duration).SetEase(Platform::Ease::Linear);
    co_await WaitScaled(duration, token);
}

// Rounds towards minus infinity: 12.9 gives "12" and -0.5 gives "-1". NaN, infinities and sizes
// from 9.2e18 up give "0", since casting them to a 64-bit integer could be undefined.
std::string TweenWrap::RollText(double value) {
    double down = std::floor(value);
    if (!std::isfinite(down) || std::fabs(down) >= 9.2e18) return "0";
    return std::to_string(static_cast<int64_t>(down));
}

KivTask<> TweenWrap::DoNumberRoll(Platform::TextLabel* label, double start, double end, float duration, Platform::Ease ease,
                                  KivCancellationTokenRef token) {
    // A null label skips the roll but not the wait, so the caller's timing stays the same.
    if (label != nullptr) {
        Platform::Handle<Platform::TextLabel> target(label);
        // The running value is stored nowhere, so the getter can only give the start.
        Platform::Tweens::To<double>([start] { return start; },
                                     [target](double v) {
                                         if (target) target->SetText(RollText(v));
                                     },
                                     end, duration)
            .SetEase(ease)
            .SetLink(label);
    }
    co_await WaitScaled(duration, token);
}

} // namespace Quarvel
