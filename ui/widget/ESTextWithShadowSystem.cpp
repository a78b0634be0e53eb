/*
 * Keeps a main label and its shadow in step by sending each text, roll and fade to both, while
 * colour goes to the main label alone. The running number roll is the one piece of state on the
 * entity, kept so that the next roll can stop it. Most methods return quietly when the view
 * component is absent.
 */
#include "ui/widget/ESTextWithShadow.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Tweens.h"
#include "ui/RichTextHelper.h"

#include <memory>
#include <span>

namespace Quarvel {

ESTextWithShadowViewComponent* ESTextWithShadowSystem::View(ESTextWithShadow& self) {
    return self.GetComponent<ESTextWithShadowViewComponent>();
}

void ESTextWithShadowSystem::SetText(ESTextWithShadow& self, const std::string& text) {
    auto* view = View(self);
    if (view == nullptr) return;
    // Each label is checked by itself, so one that is missing does not keep the other from being
    // written.
    if (auto* shadow = view->E_OutlineShadowText()) shadow->SetText(text);
    if (auto* main = view->E_TextText()) main->SetText(text);
}

void ESTextWithShadowSystem::SetTextL10N(ESTextWithShadow& self, std::string_view key, const FormatArgs& args) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The span only points into the caller's arguments and copies nothing; it is used within this
    // call.
    std::span<const FormatArg> span(args.data(), args.size());
    RichTextHelper::SetTextL10N(view->E_OutlineShadowText(), key, span);
    RichTextHelper::SetTextL10N(view->E_TextText(), key, span);
}

void ESTextWithShadowSystem::SetTextByKey(ESTextWithShadow& self, const FormatArgs& args) {
    auto* view = View(self);
    if (view == nullptr) return;
    std::span<const FormatArg> span(args.data(), args.size());
    RichTextHelper::SetTextByKey(view->E_OutlineShadowText(), span);
    RichTextHelper::SetTextByKey(view->E_TextText(), span);
}

void ESTextWithShadowSystem::SetColor(ESTextWithShadow& self, Platform::Color color) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The shadow keeps its own colour.
    if (auto* main = view->E_TextText()) main->color = color;
}

void ESTextWithShadowSystem::SetActive(ESTextWithShadow& self, bool active) {
    auto* view = View(self);
    if (view != nullptr && view->uiTransform) view->uiTransform->SetActive(active);
}

KivTask<> ESTextWithShadowSystem::CountTo(Ref<ESTextWithShadow> self, int64_t from, int64_t to, float duration,
                                          KivCancellationTokenRef token) {
    // Taken before the wait, to tell afterwards whether this is still the same widget.
    const int64_t instanceId = self->InstanceId();
    // Stops the earlier roll first, or two tweens would write different numbers to the same
    // labels. The earlier call's task is not cancelled by this and still waits out its own
    // duration.
    self->tween.Kill();
    auto* view = View(*self);
    Platform::TextLabel* main = view != nullptr ? view->E_TextText() : nullptr;
    Platform::TextLabel* shadow = view != nullptr ? view->E_OutlineShadowText() : nullptr;
    // A roll needs both labels; with one missing no number is written, yet the wait below still
    // runs.
    if (main != nullptr && shadow != nullptr) {
        // The tween can run after a label is gone, so handles are tested before each write. The
        // link below covers the main label; a shadow destroyed alone is just skipped.
        Platform::Handle<Platform::TextLabel> mainHandle(main), shadowHandle(shadow);
        // Shared by the getter and the setter, so the current number lives as long as the tween
        // does, even if this coroutine ends first.
        auto value = std::make_shared<int64_t>(from);
        self->tween = Platform::Tweens::To<int64_t>([value] { return *value; },
                                                    [value, mainHandle, shadowHandle](int64_t v) {
                                                        *value = v;
                                                        if (mainHandle) mainHandle->SetText(std::to_string(v));
                                                        if (shadowHandle) shadowHandle->SetText(std::to_string(v));
                                                    },
                                                    to, duration)
                          .SetEase(Platform::Ease::OutQuad)
                          .SetLink(main); // a label destroyed mid-roll ends the roll
    }
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // The timer takes whole milliseconds: 1.5 seconds becomes 1500, and a fraction of a
    // millisecond is cut off. Without the timer the task completes at once while the roll carries
    // on.
    if (timeScale != nullptr && timeScale->UnscaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent,
                                                      static_cast<int64_t>(duration * 1000.0f), token);
    // A widget disposed during the wait is not touched again.
    if (self->IsDisposed() || self->InstanceId() != instanceId) co_return;
}

KivTask<> ESTextWithShadowSystem::FadeTo(ESTextWithShadow& self, float endAlpha, float duration) {
    if (auto* view = View(self)) {
        // The fades are not stored in the entity's tween, so a later CountTo does not stop them.
        if (auto* shadow = view->E_OutlineShadowText()) Platform::Tweens::DoFade(shadow, endAlpha, duration);
        if (auto* main = view->E_TextText()) Platform::Tweens::DoFade(main, endAlpha, duration);
    }
    co_return;
}

} // namespace Quarvel
