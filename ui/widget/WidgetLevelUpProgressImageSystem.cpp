/*
 * Animates a level bar by chaining timed fills. RefreshProgress walks the levels and awaits
 * DoRefresh for each fill; DoRefresh pairs a tween with a timer wait of the same length and
 * reports whether that wait ran to its end. One token on the entity marks the current wait, and
 * cancelling it is how a newer fill or the destroy system stops an older loop.
 */
#include "ui/widget/WidgetLevelUpProgressImage.h"

#include "core/KivTaskHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Tweens.h"

namespace Quarvel {

KivTask<bool> WidgetLevelUpProgressImageSystem::DoRefresh(Ref<WidgetLevelUpProgressImage> self, float progress) {
    // The old fill would never be played again: it ends here instead of lying paused.
    self->fillTween.Kill();
    // The tween runs on real time like the unscaled timer below, so the two stay in step when game
    // time is slowed.
    if (self->image)
        self->fillTween = Platform::Tweens::DoFillAmount(self->image.Get(), progress, self->duration).SetUpdate(true);
    // Cancel resumes the older fill right here, so it must come before the token is replaced on
    // the next line.
    if (self->cancellationToken) self->cancellationToken->Cancel();
    self->cancellationToken = std::make_unique<KivCancellationToken>();
    KivCancellationTokenRef token(*self->cancellationToken);
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // A duration of 0.45 seconds becomes a wait of 450 milliseconds.
    if (timeScale != nullptr && timeScale->UnscaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent,
                                                      static_cast<int64_t>(self->duration * 1000.0f), token);
    // A cancelled wait resumes inside Cancel, while its token still exists.
    co_return !KivTaskHelper::IsCancel(token) && !self->IsDisposed();
}

KivTask<> WidgetLevelUpProgressImageSystem::RefreshProgress(Ref<WidgetLevelUpProgressImage> self, int targetLevel, float progress) {
    self->targetLevel = targetLevel;
    self->progress = progress;
    if (self->currentLevel >= targetLevel) {
        co_await DoRefresh(self, progress);
        co_return;
    }
    // From level 2 to target 4 the bar fills to 1 twice, emptying after each, then fills to the
    // final progress.
    while (self->currentLevel < self->targetLevel) {
        bool filled = co_await DoRefresh(self, 1);
        // After an interrupted fill the image and level are left alone, since a newer refresh or
        // the destruction now owns them.
        if (!filled) co_return;
        if (self->image) self->image->SetFillAmount(0);
        ++self->currentLevel;
    }
    if (self->image) self->image->SetFillAmount(0);
    co_await DoRefresh(self, self->progress);
}

void WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageAwakeSystem::Awake(WidgetLevelUpProgressImage& self,
                                                                                  Platform::Image* image, int currentLevel,
                                                                                  float progress) {
    self.image = image;
    self.currentLevel = currentLevel;
    // Target equals current, so no level is pending; the image's fill is not touched until a
    // refresh.
    self.targetLevel = currentLevel;
    self.progress = progress;
    self.duration = 0.45f;
}

void WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageDestroySystem::Destroy(WidgetLevelUpProgressImage& self) {
    self.fillTween.Kill();
    // Cancelled before the reset, so a waiting fill resumes while its token still exists.
    if (self.cancellationToken) self.cancellationToken->Cancel();
    self.cancellationToken.reset();
    self.image.Reset();
}

} // namespace Quarvel
