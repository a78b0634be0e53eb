/*
 * Carries a spin from the tap to the window's own closing. Both buttons lead to StartTurn, which
 * settles the spin in BeginSpin and then lets Turn animate the wheel; the tween's end calls
 * OnTurnEnd, which starts Flicker, and Flicker either frees the buttons or starts
 * CloseAfterLastSpin. The chain shares isRunning and isLocking: StartTurn raises them, and a
 * failed start or the end of Flicker lowers them through SpinFlags. ShowWindow sets the
 * rewardAngle that Turn needs to aim at a slice. Callbacks and coroutines hold a Ref to the
 * window, because it can be disposed while they wait.
 */
#include "guides/window/UILuckyTurntable.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponent.h"
#include "guides/view/LuckyTurntableReadout.h"
#include "platform/Random.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIWindowClose.h"
#include "world/view/CurrencyBarFlyTarget.h"
#include "world/window/UIMain.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

constexpr int FlyIconCount = 5;
constexpr float PopTime = 0.2f;
constexpr float ShrinkTime = 0.3f;
// Matches the pop and the shrink together: 0.2 s + 0.3 s = 500 ms. If either time grows, this must
// grow with it, or the window hides before the shrink has ended.
constexpr int64_t HideAfterPopMs = 500;
constexpr const char* AdButtonKey = "广告按钮/转盘按钮";

const DocTurntableConfig& Config() { return ItemHelper::LoadedTables().TbTurntableConfig; }

// Clears the spin flags on every way out, unless the spin was handed on.
class SpinFlags {
public:
    explicit SpinFlags(UILuckyTurntable& window) : window_(window) {}
    // A copy would lower the flags when it went out of scope, while the spin was still running.
    SpinFlags(const SpinFlags&) = delete;
    SpinFlags& operator=(const SpinFlags&) = delete;
    ~SpinFlags() {
        if (!window_ || window_->IsDisposed()) return;
        window_->curFlickerCount = 0;
        window_->isRunning = false;
        window_->isLocking = false;
    }
    // Called once the tween owns the spin. With the Ref emptied the destructor does nothing, and
    // the flags stay up until Flicker lowers them.
    void HandOn() { window_ = nullptr; }

private:
    Ref<UILuckyTurntable> window_;
};

UIComponent* Windows(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : client->GetComponent<UIComponent>();
}

// An open entity is not enough: the window can exist while hidden, so visibility is asked of the
// UIComponent by window type. Without a client scene or a UIComponent the answer is false, and
// StartTurn then skips the turn.
bool Shown(const UILuckyTurntable& self) {
    UIComponent* windows = Windows(self);
    return windows != nullptr && UIComponentSystem::IsWindowInVisible(*windows, &UILuckyTurntable::StaticType());
}

// Finds the readout on the element's node or adds one on first use, so repeated calls write to the
// same mark. A null element gives null, which callers must test.
LuckyTurntableReadout* Readout(Platform::Component* element, LuckyTurntableReadout::Role role) {
    if (element == nullptr) return nullptr;
    Platform::Node& node = element->GetNode();
    auto* mark = node.GetComponent<LuckyTurntableReadout>();
    if (mark == nullptr) mark = node.AddComponent<LuckyTurntableReadout>();
    mark->role = role;
    return mark;
}

// The mark sits on the centre image, a sibling of the slice list that Turn rotates. Turn writes
// its turning state and slice, OnTurnEnd its prize.
LuckyTurntableReadout* WheelReadout(UILuckyTurntable& self) {
    UILuckyTurntableViewComponent* view = UILuckyTurntableSystem::View(self);
    return view == nullptr ? nullptr : Readout(view->E_CenterImage(), LuckyTurntableReadout::Role::Wheel);
}

// Types other than Money are written as gems, and the cast drops a fraction: 12.9 gems read "gems
// 12". Zero or less reads "nothing" whatever the type.
std::string PaidText(TurntableRewardType type, double paid) {
    if (paid <= 0) return "nothing";
    if (type == TurntableRewardType::Money) return "$ " + NumberUnitConversion::ToUnit(paid, 1000, 3);
    return "gems " + std::to_string(static_cast<int64_t>(paid));
}

// The gem bar's icon, or the start where the bar or its icon is not shown.
Platform::Vec3 GemTarget(EntityScene& client, Platform::Vec3 fallback) {
    auto* windows = client.GetComponent<UIComponent>();
    UICurrencyBar* bar = windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UICurrencyBar>(*windows);
    UICurrencyBarViewComponent* view = bar == nullptr ? nullptr : bar->View();
    ESDiamondBar* gems = view == nullptr ? nullptr : view->ESDiamondBar();
    ESDiamondBarViewComponent* gemView = gems == nullptr ? nullptr : gems->GetComponent<ESDiamondBarViewComponent>();
    Platform::Image* icon = gemView == nullptr ? nullptr : gemView->E_DiamondIconImage();
    // An icon under an inactive parent counts as not shown, so the whole hierarchy is tested and
    // not just the icon's own node. With the fallback the icons start and end at the same point.
    return icon == nullptr || !icon->GetNode().ActiveInHierarchy() ? fallback : icon->GetNode().Position();
}

// Nothing flies for a slice that paid nothing.
void FlyIcons(UILuckyTurntable& self, const LuckyTurntable& wheel) {
    UILuckyTurntableViewComponent* view = UILuckyTurntableSystem::View(self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    Platform::RectTransform* frame = view == nullptr ? nullptr : view->EG_Turntable();
    // wheel holds the result of the spin that has just turned, so this must run before another
    // spin replaces it; the raised flags keep the window from starting one until Flicker is done.
    if (wheel.rewardTotalCount <= 0 || client == nullptr || frame == nullptr) return;
    const Platform::Vec3 start = frame->GetNode().Position();
    const bool money = wheel.reward.Reward.Type == TurntableRewardType::Money;
    const Platform::Vec3 end = money ? CurrencyBarFlyTarget::Money(*client, start) : GemTarget(*client, start);
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, FlyIconCount, money ? CurrencyType::Money : CurrencyType::Gem)
        .Coroutine();
}

// Counts and pays one spin of the day: false, with one line, when none is left.
bool BeginSpin(TurntableComponent& turntable, TurntableSpin& spin) {
    if (!TurntableComponentSystem::HasTimes(turntable)) {
        LogPrinter::Warning("UILuckyTurntable: no spin left today; nothing is spun");
        return false;
    }
    // Set before the buttons are refreshed: RefreshGuide reads HasSlew and removes the guide
    // finger once it is true.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(turntable)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasSlew);
    spin = LuckyTurntableSystem::StartSpin(turntable);
    // An unspun result leaves the main window's button as it was, and StartTurn then lowers its
    // flags and turns nothing.
    if (!spin.Spun()) return false;
    if (UIMain* main = UIMainSystem::Find(turntable)) UIMainSystem::RefreshTurntableBtn(*main);
    return true;
}

// The turn to the drawn slice; false when the window has no wheel to turn.
bool Turn(UILuckyTurntable& self, float duration, int32_t index) {
    UILuckyTurntableViewComponent* view = UILuckyTurntableSystem::View(self);
    Platform::RectTransform* wheel = view == nullptr ? nullptr : view->EG_TurntableItemList();
    if (wheel == nullptr) return false;
    if (LuckyTurntableReadout* mark = WheelReadout(self)) {
        // The readout shows a turning wheel with slice -1 until the tween completes, so the drawn
        // index is not readable there before the wheel has stopped on it.
        mark->turning = true;
        mark->slice = -1;
    }
    // The angle combines the configured extra turns with the slice's place, index times the
    // degrees per slice being the part that depends on the draw. The wheel is only brought to a
    // result that BeginSpin has already settled.
    const float target = LuckyTurntableSystem::TargetAngle(Config().ExtraTurnCount, index, self.rewardAngle);
    Ref<UILuckyTurntable> ref(self);
    // OutCirc starts fast and slows into the slice. The callback captures the window's Ref and the
    // index by value, since this function has long returned when it runs.
    Platform::Tweens::DoLocalRotate(&wheel->GetNode(), {0, 0, target}, duration)
        .SetEase(Platform::Ease::OutCirc)
        .OnComplete([ref, index] {
            if (!ref || ref->IsDisposed()) return;
            if (LuckyTurntableReadout* mark = WheelReadout(*ref)) {
                mark->turning = false;
                mark->slice = index;
            }
            UILuckyTurntableSystem::OnTurnEnd(*ref);
        });
    return true;
}

// Waits, pops the content to the window's scale, shrinks it to zero and then hides the window. The
// flags are already down here, so the player can also close the window during these waits; hence
// the disposal test after both of them.
KivTask<> CloseAfterLastSpin(Ref<UILuckyTurntable> self, int64_t interval) {
    co_await UIUtil::WaitUnscaled(interval);
    if (!self || self->IsDisposed()) co_return;
    UILuckyTurntableViewComponent* view = UILuckyTurntableSystem::View(*self);
    if (Platform::RectTransform* content = view == nullptr ? nullptr : view->EG_Content()) {
        Platform::Node* node = &content->GetNode();
        // Linked to the node: a node gone kills the pop before its callback runs.
        Platform::Tweens::DoScale(node, self->scale, PopTime).OnComplete([node] { Platform::Tweens::DoScale(node, 0.f, ShrinkTime); });
    }
    co_await UIUtil::WaitUnscaled(HideAfterPopMs);
    if (self && !self->IsDisposed()) UILuckyTurntableSystem::HideWindow(*self);
}

} // namespace

TurntableComponent* UILuckyTurntableSystem::Turntable(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : TurntableComponentSystem::Of(*client);
}

// Wires the three controls to their handlers. A control missing from the view is skipped, and the
// others still work.
void UILuckyTurntableSystem::RegisterUIEvent(UILuckyTurntable& self) {
    UILuckyTurntableViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<UILuckyTurntable> window(self);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, [window] {
        if (window && !window->IsDisposed()) OnAdStartTurn(*window);
    });
    if (ESGetBtn* free = view->ESGetBtn()) ESGetBtnSystem::AddListener(*free, [window] {
        if (window && !window->IsDisposed()) OnStartTurn(*window);
    });
    ESCloseBtn* close = view->ESCloseBtn();
    ESCloseBtnViewComponent* closeView = close == nullptr ? nullptr : ESCloseBtnSystem::View(*close);
    if (Platform::Button* button = closeView == nullptr ? nullptr : closeView->E_CloseButtonButton()) {
        // Cleared first, so registering again leaves one listener and one tap closes the window
        // once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([window] {
            if (window && !window->IsDisposed()) HideWindow(*window);
        });
    }
}

KivTask<> UILuckyTurntableSystem::ShowWindowAsync(Ref<UILuckyTurntable> self, Entity*) {
    // The window counts as shown before its slices have loaded.
    ShowWindow(self).Coroutine();
    co_return;
}

KivTask<> UILuckyTurntableSystem::ShowWindow(Ref<UILuckyTurntable> self) {
    UILuckyTurntableViewComponent* view = View(*self);
    TurntableComponent* turntable = Turntable(*self);
    LuckyTurntable* wheel = turntable == nullptr ? nullptr : TurntableComponentSystem::GetLuckyTurntable(*turntable);
    if (view == nullptr || wheel == nullptr) co_return;
    // Tested before Load, which reads the wheel's reward list to build the slices. A missing row
    // ends the show here with a logged error and a hidden window.
    if (ItemHelper::LoadedTables().TbTurntableReward.GetOrDefault(wheel->configId) == nullptr) {
        LogPrinter::Error("UILuckyTurntable: the turntable's wheel " + std::to_string(wheel->configId) + " has no row; the window stays shut");
        HideOwnWindow(*self);
        co_return;
    }
    if (Platform::RectTransform* content = view->EG_Content()) {
        // CloseAfterLastSpin leaves the content at scale zero, so without this reset the next show
        // would be invisible. Tweens are killed first, or a shrink still running would overwrite
        // the new scale.
        Platform::Tweens::KillAll(&content->GetNode());
        content->GetNode().SetLocalScale({1, 1, 1});
    }
    KivTask<> loaded = Load(self);
    co_await std::move(loaded);
    if (self->IsDisposed()) co_return;
    // Fetched again because the window was suspended while the slices loaded, and the earlier
    // pointer may no longer hold.
    view = View(*self);
    RefreshTurnBtnStyle(*self, turntable->dailyTimes);
    RefreshTurnBtnDailyTimesText(*self, turntable->dailyTimes);
    if (Platform::RectTransform* frame = view == nullptr ? nullptr : view->EG_Turntable()) frame->GetNode().SetLocalEulerAngles({0, 0, 0});
    // Derived from the number of rewards, so it follows the table: a wheel of six slices has 60
    // degrees for each. Turn passes it to TargetAngle.
    self->rewardAngle = LuckyTurntableSystem::RewardAngle(wheel->DocData().Rewards.size());
    self->isLocking = false;
}

KivTask<> UILuckyTurntableSystem::Load(Ref<UILuckyTurntable> self) {
    // Drops the slices of an earlier show first; otherwise list would hold two sets of items bound
    // to the same nodes.
    Unload(*self);
    UILuckyTurntableViewComponent* view = View(*self);
    TurntableComponent* turntable = Turntable(*self);
    LuckyTurntable* wheel = turntable == nullptr ? nullptr : TurntableComponentSystem::GetLuckyTurntable(*turntable);
    Platform::RectTransform* slices = view == nullptr ? nullptr : view->EG_TurntableItemList();
    if (wheel == nullptr || slices == nullptr) co_return;
    const size_t count = wheel->DocData().Rewards.size();
    // The template may have more children than there are rewards, and the extra ones are left
    // untouched. Fewer would make Child(i) run past the end, so the load stops before any item is
    // made.
    if (slices->GetNode().ChildCount() < count)
        throw std::out_of_range("UILuckyTurntable: the wheel has " + std::to_string(count) + " slices and its template " +
                                std::to_string(slices->GetNode().ChildCount()));
    std::vector<KivTask<>> loads;
    for (size_t i = 0; i < count; ++i) {
        auto* item = self->AddChild<ESLuckyChooseItem>();
        item->AddComponent<ESLuckyChooseItemViewComponent>(slices->GetNode().Child(i));
        self->list.emplace_back(*item);
        // The i-th child shows the i-th reward, the same index that a spin returns, so this order
        // must hold for the wheel to stop on the slice that was paid. The loads are gathered here
        // and awaited together below.
        loads.push_back(ESLuckyChooseItemSystem::Load(Ref<ESLuckyChooseItem>(*item), static_cast<int32_t>(i)));
    }
    KivTask<> all = KivTaskHelper::WaitAll(std::move(loads));
    co_await std::move(all);
}

bool UILuckyTurntableSystem::StartTurn(UILuckyTurntable& self) {
    TurntableComponent* turntable = Turntable(self);
    if (turntable == nullptr) return false;
    if (self.isRunning || self.isLocking) {
        LogPrinter::Warning("UILuckyTurntable: a spin runs; no other is started");
        return false;
    }
    self.isRunning = true;
    self.isLocking = true;
    // Declared right after the flags go up, so an early return or an exception below lowers them
    // again. Only a turn that has really begun keeps them raised.
    SpinFlags flags(self);
    const DocTurntableConfig& config = Config();
    // Both ends of the range can be drawn. This affects only how long the wheel turns; the slice
    // comes from StartSpin.
    const float duration = Platform::Random(RandomGenerator::RandUInt32()).RangeFloatIncl(config.RotationMinTime, config.RotationMaxTime);
    TurntableSpin spin;
    if (!BeginSpin(*turntable, spin)) return false;
    // dailyTimes is read after BeginSpin has counted the spin, so the buttons and the text show
    // what is left while the wheel still turns. On the last spin the buttons and the count
    // disappear at once.
    RefreshTurnBtnStyle(self, turntable->dailyTimes);
    RefreshTurnBtnDailyTimesText(self, turntable->dailyTimes);
    // Hidden, the spin is paid and there is nothing to show.
    if (Shown(self) && Turn(self, duration, spin.index)) flags.HandOn();
    return true;
}

// Reached from the tween's callback with the flags still raised. Without a wheel the prize and the
// icons are skipped, but Flicker still starts, because it is what lowers the flags.
void UILuckyTurntableSystem::OnTurnEnd(UILuckyTurntable& self) {
    TurntableComponent* turntable = Turntable(self);
    LuckyTurntable* wheel = turntable == nullptr ? nullptr : TurntableComponentSystem::GetLuckyTurntable(*turntable);
    if (wheel != nullptr) {
        if (LuckyTurntableReadout* mark = WheelReadout(self)) mark->prize = PaidText(wheel->reward.Reward.Type, wheel->rewardTotalCount);
        FlyIcons(self, *wheel);
    }
    Flicker(Ref<UILuckyTurntable>(self)).Coroutine();
}

KivTask<> UILuckyTurntableSystem::Flicker(Ref<UILuckyTurntable> self) {
    // Takes over the flags that StartTurn handed on, so they also come down if the missing
    // highlight throws.
    SpinFlags flags(*self);
    const DocTurntableConfig& config = Config();
    const int64_t interval = LuckyTurntableSystem::FlickerIntervalMs(config.FlickerIntervalTime);
    // Two toggles make one flicker. With a FlickerCount of 3, counts 0 to 5 go on (5 / 2 = 2) and
    // 6 stops (6 / 2 = 3); the even number of toggles leaves the highlight as it was found.
    while (self->curFlickerCount / 2 < config.FlickerCount) {
        co_await UIUtil::WaitUnscaled(interval);
        if (self->IsDisposed()) co_return;
        UILuckyTurntableViewComponent* view = View(*self);
        Platform::Image* highlight = view == nullptr ? nullptr : view->E_HighlightImage();
        if (highlight == nullptr) throw std::logic_error("UILuckyTurntable: the wheel has no highlight to flicker");
        highlight->GetNode().SetActive(!highlight->GetNode().ActiveSelf());
        ++self->curFlickerCount;
    }
    // The spin was paid at its start; here the window only frees its buttons.
    self->curFlickerCount = 0;
    // Lowered before the closing starts and not left to SpinFlags, because HideWindow refuses
    // while isRunning is set.
    self->isRunning = false;
    self->isLocking = false;
    TurntableComponent* turntable = Turntable(*self);
    if (turntable == nullptr) co_return;
    if (TurntableComponentSystem::HasTimes(*turntable)) {
        RefreshTurnBtnStyle(*self, turntable->dailyTimes);
        co_return;
    }
    // Not awaited, so Flicker ends here. The interval is passed on to hold the wheel still for one
    // more beat before the pop.
    CloseAfterLastSpin(self, interval).Coroutine();
}

void UILuckyTurntableSystem::OnStartTurn(UILuckyTurntable& self) {
    // StartTurn makes the same test, but testing here first keeps a refused tap from vibrating,
    // sounding or logging.
    if (self.isRunning || self.isLocking) return;
    UIClickFeedback::VibrateAndSound();
    StartTurn(self);
}

void UILuckyTurntableSystem::OnAdStartTurn(UILuckyTurntable& self) {
    if (self.isRunning || self.isLocking) return;
    AdViewComponent* ads = AdViewComponentSystem::Current();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (ads == nullptr || client == nullptr) return;
    UIClickFeedback::VibrateAndSound();
    Ref<UILuckyTurntable> window(self);
    Ref<EntityScene> scene(*client);
    // The flags stay down while the advert plays; the spin starts in the reward callback. The
    // scene is captured beside the window so that the reward can still be paid when the window has
    // been disposed.
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.TurntableAdReward, [window, scene] {
        if (scene && !scene->IsDisposed()) GrantTurntableAdvertSpin(window, *scene);
    }, nullptr, true);
}

void UILuckyTurntableSystem::RefreshTurnBtnStyle(UILuckyTurntable& self, int32_t dailyTimes) {
    UILuckyTurntableViewComponent* view = View(self);
    TurntableComponent* turntable = Turntable(self);
    if (view == nullptr || turntable == nullptr) return;
    const int32_t max = turntable->DailyMaxTimes();
    const bool open = dailyTimes < max;
    // With a maximum of 5 and 1 free spin, dailyTimes 0 shows the free button, 1 to 4 the advert
    // button, and 5 neither. When adverts are disabled, every spin still open uses the free
    // button.
    const bool free = dailyTimes < turntable->dailyFreeTimes || !AdComponentSystem::IsAdEnable();
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) {
        ESAdGetBtnViewComponent* adView = ESAdGetBtnSystem::View(*ad);
        // Set before SetActive, which may replace it with the ticket's label; the other order
        // would overwrite that label.
        if (ESTextWithShadow* label = adView == nullptr ? nullptr : adView->ESTextWithShadow()) ESTextWithShadowSystem::SetTextL10N(*label, AdButtonKey);
        // Showing it puts the ticket's label in place while the player holds one.
        ESAdGetBtnSystem::SetActive(*ad, open && !free);
    }
    if (ESGetBtn* plain = view->ESGetBtn()) ESGetBtnSystem::SetActive(*plain, open && free);
    if (Platform::TextLabel* count = view->E_CountTextText()) count->GetNode().SetActive(open);
    RefreshGuide(Ref<UILuckyTurntable>(self)).Coroutine();
}

void UILuckyTurntableSystem::RefreshTurnBtnDailyTimesText(UILuckyTurntable& self, int32_t dailyTimes) {
    UILuckyTurntableViewComponent* view = View(self);
    TurntableComponent* turntable = Turntable(self);
    Platform::TextLabel* count = view == nullptr ? nullptr : view->E_CountTextText();
    if (count == nullptr || turntable == nullptr) return;
    const int32_t max = turntable->DailyMaxTimes();
    // Shows spins left over the maximum: 2 used of 5 reads "3/5". The readout below gets the same
    // two numbers.
    count->SetText(std::to_string(max - dailyTimes) + "/" + std::to_string(max));
    if (LuckyTurntableReadout* mark = Readout(count, LuckyTurntableReadout::Role::SpinsLeft)) {
        mark->left = max - dailyTimes;
        mark->max = max;
    }
}

// Shows the guide finger while the turntable is unlocked and HasSlew is unset, and removes it
// otherwise. It runs at each button refresh, so it must cope with a finger that is already there.
KivTask<> UILuckyTurntableSystem::RefreshGuide(Ref<UILuckyTurntable> self) {
    const TurntableComponent* turntable = Turntable(*self);
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self);
    const bool wanted = turntable != nullptr && turntable->hasUnlock && stats != nullptr &&
                        !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasSlew);
    const bool shown = self->beginnerGuideFingerView && !self->beginnerGuideFingerView->IsDisposed();
    if (!wanted) {
        if (shown) self->beginnerGuideFingerView->Dispose();
        co_return;
    }
    if (shown) co_return;
    auto* finger = self->AddChild<BeginnerGuideFingerView>();
    // Stored before the wait below, so a refresh that comes during the load finds this finger and
    // does not add a second.
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    Ref<BeginnerGuideFingerView> ref(*finger);
    UILuckyTurntableViewComponent* view = View(*self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_Guild();
    co_await BeginnerGuideFingerViewSystem::Load(ref, anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr);
    // A spin started during the load disposes the finger, and there is then nothing to animate.
    if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
}

void UILuckyTurntableSystem::HideWindow(UILuckyTurntable& self) {
    // Keeps the window open until the turn and the flicker are over. The close button and
    // CloseAfterLastSpin both come through here.
    if (self.isRunning) return;
    UIClickFeedback::ButtonSound();
    Unload(self);
    HideOwnWindow(self);
}

void UILuckyTurntableSystem::Unload(UILuckyTurntable& self) {
    for (Ref<ESLuckyChooseItem>& item : self.list)
        if (item && !item->IsDisposed()) item->Dispose();
    self.list.clear();
}

bool GrantTurntableAdvertSpin(const Ref<UILuckyTurntable>& window, EntityScene& clientScene) {
    bool granted = false;
    if (window && !window->IsDisposed()) {
        // StartTurn decides by itself whether the wheel turns, since a living window may be
        // hidden.
        granted = UILuckyTurntableSystem::StartTurn(*window);
    } else if (TurntableComponent* turntable = TurntableComponentSystem::Of(clientScene)) {
        TurntableSpin spin;
        granted = BeginSpin(*turntable, spin);
    }
    // The event is tracked after the grant and only for a spin that was granted, so a refused one
    // is not counted.
    if (granted) ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.TurntableAd);
    return granted;
}

} // namespace Quarvel
