/*
 * Sets the fill of a bar image, either directly or with a glide when the value rises. Both ways
 * fetch the image through the view on each call.
 */
#include "ui/widget/ESProgressBar.h"

#include "platform/Tweens.h"

namespace Quarvel {

void ESProgressBarSystem::SetFillAmount(ESProgressBar& self, float fill) {
    auto* view = View(self);
    if (view != nullptr && view->E_ProgressImage() != nullptr) view->E_ProgressImage()->SetFillAmount(fill);
}

void ESProgressBarSystem::SetFillAmountAnim(ESProgressBar& self, float target, ESWidgetHelper::Callback callback) {
    auto* view = View(self);
    Platform::Image* bar = view != nullptr ? view->E_ProgressImage() : nullptr;
    // Without an image the callback is dropped too.
    if (bar == nullptr) return;
    Platform::Tweens::KillAll(bar);
    // Read after the kill, so a bar stopped at 0.4 glides to 0.7 but is set straight to 0.2.
    if (target > bar->FillAmount()) {
        // Linked to the bar: a bar destroyed mid-glide ends it without the callback.
        Platform::Tween glide = Platform::Tweens::DoFillAmount(bar, target, GlideSeconds).SetEase(Platform::Ease::Linear);
        if (callback) glide.OnComplete(std::move(callback));
        return;
    }
    bar->SetFillAmount(target);
    if (callback) callback();
}

} // namespace Quarvel
