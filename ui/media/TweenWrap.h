#pragma once
// Four common tweens as tasks: each starts its tween and then waits its duration on the game's
// scaled clock. Cancelling the token ends the wait at once (the task completes normally); the
// tween runs on to its end either way.
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {
class Graphic;
class Image;
class Node;
class TextLabel;
} // namespace Platform

namespace Quarvel {

class TweenWrap {
public:
    static KivTask<> DoMoveWrap(Platform::Node* transform, Platform::Vec3 endPosition, float duration, Platform::Ease ease,
                                KivCancellationTokenRef token = nullptr);
    static KivTask<> DoFadeWrap(Platform::Graphic* graphic, float endAlpha, float duration,
                                KivCancellationTokenRef token = nullptr);
    static KivTask<> DoFillAmount(Platform::Image* image, float end, float duration, KivCancellationTokenRef token = nullptr);
    // The label shows the running value rounded down, in invariant digits. Start and end are
    // doubles (float callers convert), so a roll to a large amount ends on that amount exactly.
    static KivTask<> DoNumberRoll(Platform::TextLabel* label, double start, double end, float duration, Platform::Ease ease,
                                  KivCancellationTokenRef token = nullptr);
    static void Init() {}

    // The label text of a rolling number.
    static std::string RollText(double value);

private:
    static KivTask<> WaitScaled(float duration, KivCancellationTokenRef token);
};

} // namespace Quarvel
