/*
 * Turns one length in milliseconds into a bar tween, a number tween and a timer wait that start
 * together. The tweens are not awaited; the timer alone holds the show open, so without it the
 * show finishes at once.
 */
#include "ads/window/UIAdInterstitialTip.h"

#include "ads/view/AdInterstitialViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Tweens.h"
#include "tables/Tables.h"

#include <algorithm>

namespace Quarvel {

// The current interstitial view's value wins even when it is zero; the table is read only when
// there is no such view.
int32_t UIAdInterstitialTipSystem::Duration() {
    if (const AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current()) return view->uiTipDuration;
    return ItemHelper::LoadedTables().TbAdConfig.AdInterstitialUITipDuration;
}

KivTask<> UIAdInterstitialTipSystem::ShowTip(Ref<UIAdInterstitialTip> self) {
    // A negative length counts as zero. With 3500 ms the bar empties over 3.5 s while the number
    // starts at 3.
    const int32_t total = std::max<int32_t>(0, Duration());
    const float seconds = static_cast<float>(total) / 1000.0f;
    if (UIAdInterstitialTipViewComponent* view = View(*self)) {
        if (Platform::Image* bar = view->E_ProgressImage()) {
            bar->SetFillAmount(1);
            Platform::Tweens::DoFillAmount(bar, 0, seconds).SetEase(Platform::Ease::Linear);
        }
        if (Platform::TextLabel* label = view->E_CountdownText()) {
            // Whole seconds: under one second it reads 0 throughout.
            const int64_t from = total / 1000;
            label->SetText(std::to_string(from));
            Platform::Tweens::DoCounter(label, from, 0, seconds).SetEase(Platform::Ease::Linear);
        }
    }
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->UnscaleTimerComponent) co_return;
    // Hiding the window early does not shorten the wait.
    co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, total);
}

} // namespace Quarvel
