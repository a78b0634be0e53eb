/*
 * Turns taps into a bar that fills, drains and sets off guide steps. The count field is the goal
 * and progress the value on screen: OnTap sets both at once, while Tick lowers count by one when
 * the timer runs out and lets a tween slide progress down to it. Tick also paints the fill each
 * frame and calls OnOrange and Max when the ratio passes their limits. It works only while isShow
 * is set and isMax is not, so Max takes over the fill once the bar is full.
 */
#include "guides/view/ESTapProgress.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/DynamicEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/TimeScaleComponent.h"
#include "guides/GuideComponent.h"
#include "guides/view/TapProgressReadout.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/TweenWrap.h"
#include "world/WorldEvents.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

const DocGuideConfig& Config() { return ItemHelper::LoadedTables().TbGuideConfig; }

Platform::Node* Root(ESTapProgress& self) {
    ESTapProgressViewComponent* view = ESTapProgressSystem::View(self);
    return view != nullptr ? view->uiTransform.Get() : nullptr;
}

Platform::Color Blend(Platform::Color a, Platform::Color b, double t) {
    // Clamped, so a t outside 0 to 1 gives one of the two end colours.
    const float f = Platform::Clamp01(static_cast<float>(t));
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

} // namespace

int32_t ESTapProgress::MaxValue() const { return Config().TapMaxCount; }

KivTask<> ESTapProgressSystem::ShowWindowAsync(ESTapProgress& self) {
    // ColorAt picks these by index, so the order must stay green, orange, red.
    self.colors = {ParseColor("#4EE419"), ParseColor("#FA9F00"), ParseColor("#EB1313")};
    Platform::Node* root = Root(self);
    self.canvasGroup = root != nullptr ? root->GetComponent<Platform::AlphaGroup>() : nullptr;
    SetActive(self, false);
    co_return;
}

Platform::Color ESTapProgressSystem::ParseColor(const std::string& hex) {
    Platform::Color color;
    return Platform::Color::Parse(hex, color) ? color : Platform::Color::White();
}

void ESTapProgressSystem::SetActive(ESTapProgress& self, bool active) {
    // Once shown, even a call to hide is ignored; Max therefore clears isShow itself before it
    // hides the widget.
    if (self.isShow) return;
    if (Platform::Node* root = Root(self)) root->SetActive(active);
    self.isShow = active;
}

void ESTapProgressSystem::OnTap(ESTapProgress& self) {
    SetActive(self, true);
    // Not capped here; Tick caps it at the next drain. With a maximum of 20, a tap at 19 gives 21,
    // and the drain makes that 20.
    self.count += 2;
    self.progress = static_cast<float>(self.count);
    // A drain still running would pull progress back below the value just set.
    self.tween.Kill();
    // A zero timer makes the next Tick drain at once: a tap from 10 shows 12, then progress starts
    // sliding to 11.
    self.timer = 0;
}

void ESTapProgressSystem::ResetTimer(ESTapProgress& self) {
    self.tween.Kill();
    self.timer = Config().TapReduceTime;
}

void ESTapProgressSystem::UpdateProgress(ESTapProgress& self, float duration) {
    self.tween.Kill();
    ESTapProgress* bar = &self;
    Ref<ESTapProgress> alive(self);
    self.tween = Platform::Tweens::To<float>([bar] { return bar->progress; }, [bar](float v) { bar->progress = v; },
                                             static_cast<float>(self.count), duration)
                     .SetEase(Platform::Ease::Linear)
                     .OnComplete([alive] {
                         if (alive && !alive->IsDisposed()) alive->progress = static_cast<float>(alive->count);
                     });
}

void ESTapProgressSystem::OnOrange(ESTapProgress& self) {
    if (self.hasOrange) return;
    // The ratio stays above the limit for many frames, so the flag is set first and the guide
    // moves on only once.
    self.hasOrange = true;
    if (GuideComponent* guide = GuideComponentSystem::Of(self)) GuideComponentSystem::NextGuild(*guide);
}

KivTask<> ESTapProgressSystem::Max(Ref<ESTapProgress> self) {
    if (self->isMax) co_return;
    // Stops Tick from painting the fill, which would otherwise work against the drain animation
    // below.
    self->isMax = true;
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasFinishSpeedUp);
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    if (DynamicEventSystem* events = DynamicEventSystem::Instance(); events != nullptr && scene != nullptr)
        events->Publish(*scene, IdleOnTapEvent{nullptr, false});
    // Handlers of the event may have disposed the bar, so this is checked before the view is used.
    if (self->IsDisposed()) co_return;
    ESTapProgressViewComponent* view = View(*self);
    Platform::Image* fill = view != nullptr ? view->E_ColorProgressImage() : nullptr;
    KivTask<> drain = TweenWrap::DoFillAmount(fill, 0, Config().TapMaxTime - 0.5f);
    co_await std::move(drain);
    if (self->IsDisposed()) co_return;
    // Needed for the SetActive at the end, which does nothing while this is true.
    self->isShow = false;
    if (self->canvasGroup) Platform::Tweens::To<float>([g = self->canvasGroup] { return g ? g->alpha : 0.f; },
                                                       [g = self->canvasGroup](float v) { if (g) g->alpha = v; }, 0, 1)
                               .SetLink(self->canvasGroup.Get());
    // As long as the one-second fade above, so the widget is hidden when the fade is through.
    co_await UIUtil::WaitUnscaled(1000);
    if (!self->IsDisposed()) SetActive(*self, false);
}

Platform::Color ESTapProgressSystem::ColorAt(const ESTapProgress& self, double r) {
    if (r <= 0.4) return self.colors[0];
    // At r = 0.5 this is (0.5 - 0.4) / 0.2 = 0.5, halfway from green to orange; 0.7 is likewise
    // halfway to red.
    if (r <= 0.6) return Blend(self.colors[0], self.colors[1], (r - 0.4) / 0.2);
    if (r <= 0.8) return Blend(self.colors[1], self.colors[2], (r - 0.6) / 0.2);
    return self.colors[2];
}

void ESTapProgressSystem::Tick(ESTapProgress& self, float deltaSeconds) {
    if (!self.isShow || self.isMax) return;
    const int32_t max = self.MaxValue();
    // A maximum of zero or less counts as empty, which avoids dividing by zero.
    const double r = max > 0 ? static_cast<double>(self.progress) / max : 0;
    if (ESTapProgressViewComponent* view = View(self))
        if (Platform::Image* fill = view->E_ColorProgressImage()) {
            fill->color = ColorAt(self, r);
            fill->SetFillAmount(static_cast<float>(r));
            auto* readout = fill->GetNode().GetComponent<TapProgressReadout>();
            if (readout == nullptr) readout = fill->GetNode().AddComponent<TapProgressReadout>();
            readout->percent = static_cast<int>(std::lround(r * 100));
            readout->colour = ColourName(r);
        }
    // OnOrange and Max call into the guide and event code, which may dispose the bar; this
    // reference lets the checks after each call still ask it.
    Ref<ESTapProgress> alive(self);
    if (r > 0.6) OnOrange(self);
    if (alive->IsDisposed()) return;
    if (r > 0.99) Max(alive).Coroutine();
    if (alive->IsDisposed()) return;
    self.timer -= deltaSeconds;
    if (self.timer > 0) return;
    // Keeps the count between 0 and the maximum, so an empty bar stays at 0.
    self.count = std::min(std::max(self.count - 1, 0), max);
    ResetTimer(self);
    UpdateProgress(self, Config().TapReduceTime);
}

// The limits are the middles of ColorAt's two blends, 0.4 to 0.6 and 0.6 to 0.8, so 0.65 is still
// "orange".
const char* ESTapProgressSystem::ColourName(double r) { return r <= 0.5 ? "green" : r <= 0.7 ? "orange" : "red"; }

std::string ESTapProgressSystem::Describe(ESTapProgress& self) {
    if (!self.isShow) return {};
    const int32_t max = self.MaxValue();
    const double r = max > 0 ? static_cast<double>(self.progress) / max : 0;
    return "tap bar " + std::to_string(static_cast<int>(std::lround(r * 100))) + "% (" + ColourName(r) + ")";
}

void ESTapProgressSystem::ESTapProgressUpdateSystem::Update(ESTapProgress& self) {
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without a time component no time passes, and a running timer stands still.
    Tick(self, time != nullptr ? TimeScaleComponentSystem::GetDeltaTime(*time) : 0);
}

} // namespace Quarvel
