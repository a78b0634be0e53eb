/*
 * Animates a round-trip cover and reveal by tweening one float on the mask image's material.
 * ShowWindowAsync must run first, since it finds the image and material that the rest reads from
 * the window entity. Open and Close both go through Restart, StartTween and Wait: the earlier wait
 * is cancelled, the float starts moving, and the coroutine sleeps for as long as the tween lasts.
 * Open then hides the window, while Close leaves it up.
 */
#include "ui/window/UIGameLoading.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

#include <cstdint>

namespace Quarvel {

KivTask<> UIGameLoadingSystem::ShowWindowAsync(UIGameLoading& self, Entity*) {
    UIGameLoadingViewComponent* view = self.View();
    Platform::RectTransform* mask = view != nullptr ? view->EG_Mask() : nullptr;
    Platform::Image* image = mask != nullptr ? mask->GetNode().GetComponent<Platform::Image>() : nullptr;
    self.cutoutImage = image;
    // An image without material properties has no material to write the hole into.
    self.cutoutMaterial = image != nullptr && !image->materialFloats.empty() ? image : nullptr;
    co_return;
}

// Does nothing without a material, so a window whose mask was not found still runs its timing.
void UIGameLoadingSystem::SetCutoutSize(UIGameLoading& self, float size) {
    if (self.cutoutMaterial) self.cutoutMaterial->SetMaterialFloat(UIGameLoading::CutoutProperty, size);
}

float UIGameLoadingSystem::GetCutoutSize(const UIGameLoading& self) {
    return self.cutoutMaterial ? self.cutoutMaterial->GetMaterialFloat(UIGameLoading::CutoutProperty) : 0;
}

// The generation count rises with each run, which lets Open tell after its wait whether a later
// run has taken over.
KivCancellationTokenRef UIGameLoadingSystem::Restart(UIGameLoading& self) {
    // The old token is kept until the new one replaces it, so its wait sees it cancelled.
    if (self.animCancellationToken) self.animCancellationToken->Cancel();
    self.animCancellationToken = std::make_unique<KivCancellationToken>();
    ++self.animGeneration;
    return KivCancellationTokenRef(*self.animCancellationToken);
}

void UIGameLoadingSystem::StartTween(UIGameLoading& self, float end, Platform::Ease ease) {
    // The previous tween is not stopped: it runs to its end.
    if (!self.cutoutMaterial) return;
    Platform::Tweens::DoMaterialFloat(self.cutoutMaterial.Get(), UIGameLoading::CutoutProperty, end, self.animationDuration)
        .SetEase(ease)
        .SetUpdate(true);
}

// Sleeps on the unscaled timer for the tween's length: a duration of 0.5 gives 500 ms. Without
// that timer it returns at once, and Open then goes straight on to hiding the window.
KivTask<> UIGameLoadingSystem::Wait(Ref<UIGameLoading> self, KivCancellationTokenRef token) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr || !timeScale->UnscaleTimerComponent) co_return;
    auto ms = static_cast<int64_t>(self->animationDuration * 1000.0f);
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, ms, token);
}

KivTask<> UIGameLoadingSystem::Open(Ref<UIGameLoading> self) {
    KivCancellationTokenRef token = Restart(*self);
    // Taken after Restart has raised the count; read any earlier, it would never match again.
    const uint64_t mine = self->animGeneration;
    SetCutoutSize(*self, 0);
    // The image stops taking touches as soon as the reveal starts, not when it ends; Close turns
    // them back on just as early.
    if (self->cutoutImage) self->cutoutImage->raycastTarget = false;
    StartTween(*self, self->maxSize, Platform::Ease::OutCubic);
    co_await Wait(self, token);
    // A newer cover or reveal replaced the token: its own end decides.
    if (self->IsDisposed() || self->animGeneration != mine) co_return;
    if (UIComponent* ui = UIClickFeedback::WindowManager(*self)) UIComponentSystem::HideWindow(*ui, &UIGameLoading::StaticType());
}

KivTask<> UIGameLoadingSystem::Close(Ref<UIGameLoading> self) {
    KivCancellationTokenRef token = Restart(*self);
    if (self->cutoutImage) self->cutoutImage->raycastTarget = true;
    StartTween(*self, 0, Platform::Ease::InCubic);
    co_await Wait(self, token);
}

} // namespace Quarvel
