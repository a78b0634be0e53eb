/*
 * Runs the chase result window, from pay-out to the way back to the idle world. ShowWindowAsync
 * takes the finished chase level, clears the last show's state, works out the rewards and pays
 * them, and only then starts Pages, which plays the ranking page and the score page. Since payment
 * comes first, an interrupted page costs no reward. Every show raises a counter, and the page
 * coroutines carry the number they began with, so a page left over from an earlier show stops at
 * its next check. The spin flags decide which buttons Refresh offers, and Next flies the icons and
 * leaves.
 */
#include "escape/window/UIEscapeJieSuan.h"

#include "escape/window/UICityEscape.h"
#include "ads/AdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/BaseCar.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/UnitEscapeView.h"
#include "race/window/ResultFlyTargets.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "tables/rows/EscapeRows.h"
#include "ui/RichTextHelper.h"
#include "ui/UIUtil.h"
#include "ui/media/ParticleHelper.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/widget/GetBtnBinding.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"

#include <exception>
#include <type_traits>

namespace Quarvel {

namespace {


using GetBtnBinding::SetShown;

// Passes null through, so a missing view element can be looked up and handed on without a check at
// each caller.
Platform::Node* NodeOf(Platform::RectTransform* rect) { return rect != nullptr ? &rect->GetNode() : nullptr; }

UIComponent* WindowsOf(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    return client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
}

// The counter catches a window that was shown again without being disposed: a page begun in show 3
// finds 4 here and must stop, although the window itself is alive.
bool Live(const Ref<UIEscapeJieSuan>& self, uint64_t showing) { return !self->IsDisposed() && self->showing == showing; }

// A page's wait on the scaled clock; false when the window went, showed again or was cancelled.
KivTask<bool> PageWait(Ref<UIEscapeJieSuan> self, uint64_t showing, int64_t ms) {
    // A copy of the shared pointer, because the timer below gets only the raw token and Destroy
    // can drop the window's reference while the wait is pending.
    std::shared_ptr<KivCancellationToken> token = self->cancellationToken;
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without the scaled timer the wait is skipped, and the page moves on at once instead of
    // hanging.
    if (time != nullptr && time->ScaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ms, KivCancellationTokenRef(token.get()));
    co_return Live(self, showing) && token && !token->IsDispose();
}

// Call this only from inside a catch block: it rethrows the exception being handled to learn its
// type. A std::exception adds its own text to the message, anything else logs the prefix alone.
void LogStopped(const char* what) {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogPrinter::Error(std::string(what) + e.what());
    } catch (...) {
        LogPrinter::Error(what);
    }
}

} // namespace

void UIEscapeJieSuanSystem::RegisterUIEvent(UIEscapeJieSuan& self) {
    UIEscapeJieSuanViewComponent* view = View(self);
    if (view == nullptr) return;
    GetBtnBinding::BindResultButtons<UIEscapeJieSuanSystem>(self, *view);
}

KivTask<> UIEscapeJieSuanSystem::ShowWindowAsync(Ref<UIEscapeJieSuan> self, Ref<Entity> context) {
    // Checked before any field is touched, so a wrong context leaves the data and rows of an
    // earlier show as they were.
    auto* level = dynamic_cast<CityEscape*>(context.get());
    if (level == nullptr) {
        LogPrinter::Error("the chase result was opened without a chase level; nothing is shown or paid");
        co_return;
    }
    self->data = Ref<CityEscape>(*level);
    // Raised before the state is reset, so that pages of an earlier show fail Live and do not
    // write into this one.
    const uint64_t showing = ++self->showing;
    DisposeRows(*self);
    // Needs data set above, since it reads the rewards from the level, and must come before the
    // start positions are appended below, since it empties that list.
    Init(*self);
    if (UIComponent* ui = WindowsOf(*self)) FadeChaseHud(*ui);
    if (UIEscapeJieSuanViewComponent* view = View(*self)) {
        Platform::RectTransform* winner = view->EG_WinnerRect();
        self->skeletonGraphic = Platform::Handle<Platform::SkeletonGraphic>(
            winner != nullptr ? winner->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr);
        if (Platform::Node* panel = view->uiTransform ? view->uiTransform->Find("Panel") : nullptr)
            self->animator = Platform::Handle<Platform::Animator>(panel->GetComponent<Platform::Animator>());
        Platform::Node* bottom = NodeOf(view->EG_BottomRect());
        self->tigerAnim = Platform::Handle<Platform::Animator>(bottom != nullptr ? bottom->GetComponent<Platform::Animator>() : nullptr);
        // The first page is on until the second page's animation plays.
        SetShown(view->EG_JieSuan1Rect(), true);
        SetShown(view->EG_JieSuan2Rect(), false);
        SetShown(view->EG_WinRect(), false);
        SetShown(view->EG_EffectRect(), false);
        SetShown(view->EG_FlyPosRect(), false);
        // A missing point still adds an entry for null, so the three positions keep their indexes.
        for (Platform::RectTransform* point : {view->EG_FlyPos_1Rect(), view->EG_FlyPos_2Rect(), view->EG_FlyPos_3Rect()})
            self->startPositions.emplace_back(NodeOf(point));
    }
    // Must stay ahead of PayOut: Init left totalSaiBi at 0, and until SetInfo fills it the gems
    // paid would be the finish reward alone.
    SetInfo(*self);
    PayOut(*self);
    // Renewed before Pages starts, because each PageWait takes whatever token the window holds at
    // that moment.
    KivCancellationToken::Renew(self->cancellationToken);
    Refresh(*self);
    // Not awaited: the window counts as shown now, while the pages go on for as long as their
    // waits and rows take.
    Pages(self, showing).Coroutine();
}

void UIEscapeJieSuanSystem::Init(UIEscapeJieSuan& self) {
    self.hasRoll = false;
    self.rolling = false;
    // Below zero, this lets Refresh offer the ad spin once hasRoll is set.
    self.adRollCount = -1;
    self.totalSaiBi = 0;
    self.money = self.data ? CityEscapeSystem::GetMoneyReward(*self.data) : 0;
    self.finishSaiBi = self.data ? CityEscapeSystem::GetFinishReward(*self.data) : 0;
    self.next = false;
    self.result = {};
    self.pay = {};
    self.startPositions.clear();
    // LoadStar fills only the slots of the stars it shows. Without this, a level with fewer stars
    // would keep animators of the last show, and the first page would play and wait for them too.
    for (auto& slot : self.starAnimators) slot = {};
}

// Walks from the player's unit through its chase view and car to the manager. Any missing link
// gives null, which LoadJieSuan1 must handle. Without a level the search for the unit starts from
// the window itself.
CityEscapeManager* UIEscapeJieSuanSystem::Manager(const UIEscapeJieSuan& self) {
    Unit* mine = UnitHelper::GetMyCar(self.data ? static_cast<const Entity&>(*self.data) : self);
    auto* view = mine != nullptr ? mine->GetComponent<UnitEscapeView>() : nullptr;
    BaseCar* car = view != nullptr ? view->car.Get() : nullptr;
    return car != nullptr ? car->cityEscapeManager.Get() : nullptr;
}

// The counters' first values and the numbers the pay-out is made of.
void UIEscapeJieSuanSystem::SetInfo(UIEscapeJieSuan& self) {
    // Needs the level to be set, as ShowWindowAsync does before calling.
    Unit* mine = UnitHelper::GetMyCar(*self.data);
    auto* escapeView = mine != nullptr ? mine->GetComponent<UnitEscapeView>() : nullptr;
    BaseCar* car = escapeView != nullptr ? escapeView->car.Get() : nullptr;
    if (car == nullptr) LogPrinter::Error("the chase result finds no chase car of the player; the score counts 0");
    const DocCityEscapeConfig& config = CityEscapeHelper::TbCityEscapeConfig();
    // Without a car both score and rank go in as 0, so the rest of the window still has figures to
    // work with.
    self.pay = EscapeJieSuanRules::Compute(car != nullptr ? static_cast<double>(car->totalScore) : 0, car != nullptr ? car->rank : 0,
                                           config.RankMulList, config.BaseScore);
    // A problem is only logged; the computed figures are used all the same.
    if (!self.pay.problem.empty()) LogPrinter::Error("chase result: " + self.pay.problem);
    self.totalSaiBi = self.pay.totalSaiBi;
    UIEscapeJieSuanViewComponent* view = View(self);
    // The amounts are fixed before this exit, so the pay-out does not depend on the view being
    // there.
    if (view == nullptr) return;
    if (ESEscapeScoreItem* reward = view->ES_EscapeReward()) ESEscapeScoreItemSystem::SetMoneyText(*reward, self.money);
    if (mine != nullptr) EscapeCarPortrait::Dress(self.skeletonGraphic.Get(), *mine, false);
}

// Paid whole as the window opens: whatever the pages, a kill or Next do later pays nothing twice.
void UIEscapeJieSuanSystem::PayOut(UIEscapeJieSuan& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(*self.data);
    if (scene == nullptr) return;
    // Widened to 64 bits before adding: 2,000,000,000 and 500,000,000 make 2,500,000,000, which is
    // past the 32-bit limit of 2,147,483,647. Saturated then brings the sum back to 32 bits.
    const int32_t gems = EscapeJieSuanRules::Saturated(int64_t{self.totalSaiBi} + self.finishSaiBi);
    // The field depends on the currency: gems go in the last one, money in the middle one, and the
    // other stays 0.
    NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, gems});
    NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, self.money, 0});
}

KivTask<> UIEscapeJieSuanSystem::Pages(Ref<UIEscapeJieSuan> self, uint64_t showing) {
    try {
        // Comes before the first page, which plays the animators that this collects.
        LoadStar(*self);
        KivTask<> first = LoadJieSuan1(self, showing);
        co_await std::move(first);
        // Checked after each wait before the window is touched again, as it may have been disposed
        // or reshown in the meantime.
        if (!Live(self, showing)) co_return;
        if (UIEscapeJieSuanViewComponent* view = View(*self)) {
            Platform::Node* machine = NodeOf(view->EG_TigerMachineRect());
            self->slotMachine = Platform::Handle<SlotMachine>(machine != nullptr ? machine->GetComponent<SlotMachine>() : nullptr);
        }
        // The reels are reset between the pages, before LoadJieSuan2 can start a spin.
        if (self->slotMachine) self->slotMachine->ResetBox();
        KivTask<bool> waited = PageWait(self, showing, UIEscapeJieSuan::PageGapMs);
        const bool go = co_await std::move(waited);
        if (!go) co_return;
        KivTask<> second = LoadJieSuan2(self, showing);
        co_await std::move(second);
        if (Live(self, showing)) Refresh(*self);
    } catch (...) {
        // Pages runs without anyone awaiting it, so an ordinary failure is logged here and ends
        // the show of pages. A cancellation is passed on instead of being reported as an error.
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogStopped("the chase result's pages stopped: ");
    }
}

// Remembers the animator only for a lit star with a valid slot. A star with slot -1 is still
// shown, but the first page will not play its disappearance. The sign is tested before the cast,
// as -1 would turn into a huge index.
void UIEscapeJieSuanSystem::SetStarActive(UIEscapeJieSuan& self, Platform::Node& star, bool active, int32_t slot) {
    star.SetActive(active);
    if (active && slot >= 0 && static_cast<size_t>(slot) < self.starAnimators.size())
        self.starAnimators[static_cast<size_t>(slot)] = Platform::Handle<Platform::Animator>(star.GetComponent<Platform::Animator>());
}

void UIEscapeJieSuanSystem::LoadStar(UIEscapeJieSuan& self) {
    UIEscapeJieSuanViewComponent* view = View(self);
    Platform::Node* group = view != nullptr ? NodeOf(view->EG_StarRect()) : nullptr;
    Platform::Node* white = view != nullptr ? NodeOf(view->EG_WhiteStarsRect()) : nullptr;
    Platform::Node* other = view != nullptr ? NodeOf(view->EG_OtherStartsRect()) : nullptr;
    if (group == nullptr || group->ChildCount() == 0 || white == nullptr || other == nullptr) return;
    // The child counts of both rows go into the choice. The returned indexes are used on the
    // chosen row below without another check, so they must stay within its children.
    const EscapeStars stars = EscapeJieSuanRules::Stars(self.data->DocData().StarLevel, static_cast<int32_t>(white->ChildCount()),
                                                        static_cast<int32_t>(other->ChildCount()));
    white->SetActive(stars.white);
    other->SetActive(!stars.white);
    Platform::Node* shown = stars.white ? white : other;
    // All are switched off first, since the row may still show the stars of an earlier level.
    for (size_t i = 0; i < shown->ChildCount(); ++i) shown->Child(i)->SetActive(false);
    for (const auto& [index, slot] : stars.shown) SetStarActive(self, *shown->Child(static_cast<size_t>(index)), true, slot);
}

// Fills one row per ranked car, holds the rows for a while, then lets the stars disappear one by
// one and reveals the win group. Any wait that reports false ends the page on the spot.
KivTask<> UIEscapeJieSuanSystem::LoadJieSuan1(Ref<UIEscapeJieSuan> self, uint64_t showing) {
    ShowEnemyCard(*self);
    UIEscapeJieSuanViewComponent* view = View(*self);
    CityEscapeManager* manager = Manager(*self);
    if (view == nullptr || manager == nullptr) {
        if (manager == nullptr) LogPrinter::Error("the chase result finds no chase manager; the first page shows the police alone");
        co_return;
    }
    Platform::Node* list = NodeOf(view->EG_PlyaersRect());
    // Copied, because the loop suspends at every row and the manager's own list could change while
    // it is being walked.
    const std::vector<BaseCar*> ranking = manager->playerRank;
    for (size_t i = 0; i < ranking.size(); ++i) {
        // Goes on instead of stopping, so every car without a row is logged: with 4 nodes and 6
        // cars, places 5 and 6 are reported.
        if (list == nullptr || i >= list->ChildCount()) {
            LogPrinter::Error("the chase result has " + std::to_string(list != nullptr ? list->ChildCount() : 0) +
                              " row nodes; the car in place " + std::to_string(i + 1) + " gets no row");
            continue;
        }
        Unit* unit = ranking[i] != nullptr ? ranking[i]->GetUnit() : nullptr;
        // The node at this index stays unused, so the cars behind keep the row of their own place.
        if (unit == nullptr) continue;
        ESEscapeJieSuanItem* row = self->AddChild<ESEscapeJieSuanItem>();
        row->AddComponent<ESEscapeJieSuanItemViewComponent>(list->Child(i));
        row->obj = Platform::Handle<Platform::Node>(list->Child(i));
        // Listed before the wait below, so that DisposeRows also finds a row that is still loading
        // when the window hides.
        self->rows.emplace_back(*row);
        KivTask<> shown = ESEscapeJieSuanItemSystem::ShowWindowAsync(Ref<ESEscapeJieSuanItem>(*row), Ref<Entity>(*unit));
        // Awaited one at a time, so the rows come in ranking order.
        co_await std::move(shown);
        if (!Live(self, showing)) co_return;
    }
    KivTask<bool> waited = PageWait(self, showing, UIEscapeJieSuan::RowsShownMs);
    bool go = co_await std::move(waited);
    if (!go) co_return;
    // The test reads the slot before lowering it, so an unsigned index can count down to 0: three
    // slots give 2, 1, 0. Empty slots are skipped without a gap, and fewer stars make a shorter
    // page.
    for (size_t slot = self->starAnimators.size(); slot-- > 0;) {
        Platform::Animator* star = self->starAnimators[slot].Get();
        if (star == nullptr) continue;
        star->Play("Disappear");
        KivTask<bool> gap = PageWait(self, showing, UIEscapeJieSuan::StarGapMs);
        go = co_await std::move(gap);
        if (!go) co_return;
    }
    if (UIEscapeJieSuanViewComponent* v = View(*self)) SetShown(v->EG_WinRect(), true);
}

KivTask<> UIEscapeJieSuanSystem::LoadJieSuan2(Ref<UIEscapeJieSuan> self, uint64_t showing) {
    if (self->animator) self->animator->Play("结算动画2");
    UIEscapeJieSuanViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    // Where the animation does not run, its ends stand: the first page gone, the second shown.
    SetShown(view->EG_JieSuan1Rect(), false);
    SetShown(view->EG_WinRect(), false);
    SetShown(view->EG_JieSuan2Rect(), true);
    ESEscapeScoreItem* collected = view->ES_EscapeJiShuScore();
    ESEscapeScoreItem* bonus = view->ES_EscapePaiMingScore();
    ESEscapeScoreItem* total = view->ES_EscapeTotalScore();
    ESEscapeScoreItem* finish = view->ES_EscapeFinish();
    // The collected score and the bonus stand at their final values at once, while the total and
    // the finish reward start from 0 and are counted up after the wait.
    if (collected != nullptr) ESEscapeScoreItemSystem::SetScoreText(*collected, self->pay.score);
    if (bonus != nullptr) ESEscapeScoreItemSystem::SetScoreText(*bonus, self->pay.bonus);
    if (total != nullptr) {
        ESEscapeScoreItemSystem::SetScoreText(*total, 0);
        ESEscapeScoreItemSystem::SetSaiBiText(*total, 0);
    }
    if (finish != nullptr) ESEscapeScoreItemSystem::SetSaiBiText(*finish, 0);
    KivTask<bool> waited = PageWait(self, showing, UIEscapeJieSuan::ScoreWaitMs);
    bool go = co_await std::move(waited);
    if (!go) co_return;
    if (total != nullptr) {
        // Counts from the plain score to the target and is awaited, so the gems of the total start
        // only when its score has settled.
        KivTask<> counted = ESEscapeScoreItemSystem::ScoreCountTo(Ref<ESEscapeScoreItem>(*total), self->pay.score, self->pay.target, 1);
        co_await std::move(counted);
        if (!Live(self, showing)) co_return;
        ESEscapeScoreItemSystem::SaiBiCountTo(Ref<ESEscapeScoreItem>(*total), 0, self->totalSaiBi, 0.8f).Coroutine();
    }
    // Started without waiting, so it runs alongside the total's gems and the wait before the spin.
    // These counters are display only, as the amounts were paid at opening.
    if (ESEscapeScoreItem* f = View(*self)->ES_EscapeFinish())
        ESEscapeScoreItemSystem::SaiBiCountTo(Ref<ESEscapeScoreItem>(*f), 0, self->finishSaiBi, 0.8f).Coroutine();
    waited = PageWait(self, showing, UIEscapeJieSuan::SpinWaitMs);
    go = co_await std::move(waited);
    // A spin pressed meanwhile, or its result in, leaves nothing to start.
    if (go && !self->hasRoll && !self->rolling && !self->next) Spin(*self);
}

// Buttons follow the flags alone, so call this after changing them. Before the first spin only the
// normal spin shows. With hasRoll set it goes, Next shows unless the reels are rolling, and the ad
// spin shows while adRollCount is below 0 and ads are enabled.
void UIEscapeJieSuanSystem::Refresh(UIEscapeJieSuan& self) {
    UIEscapeJieSuanViewComponent* view = View(self);
    if (view == nullptr) return;
    if (ESGetBtn* spin = view->ES_NormalSpinBtn()) ESGetBtnSystem::SetActive(*spin, !self.hasRoll);
    if (ESAdGetBtn* ad = view->ES_AdSpinBtn()) {
        ESAdGetBtnSystem::SetActive(*ad, self.hasRoll && self.adRollCount < 0 && AdComponentSystem::IsAdEnable());
        ESAdGetBtnSystem::SetText(*ad, L10NHelper::GetValue("获取按钮/转动"));
    }
    // While the reels or their gain run a press would do nothing: Next shows again once they end.
    if (ESGetBtn* next = view->ES_NextBtn()) ESGetBtnSystem::SetActive(*next, self.hasRoll && !self.rolling);
}

// Everything was paid already: the bar shows, the icons fly to it, and the way home starts.
KivTask<> UIEscapeJieSuanSystem::Next(Ref<UIEscapeJieSuan> self) {
    // The flag is set before the first wait, so a second tap returns here instead of starting
    // another flight and another way home. Only Init clears it, at the next show.
    if (self->rolling || self->next) co_return;
    self->next = true;
    UIClickFeedback::VibrateAndSound();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (client == nullptr || ui == nullptr) co_return;
    Ref<UIComponent> windows(*ui);
    Ref<EntityScene> scene(*client);
    UIComponentSystem::ShowWindowVoid(windows, &UICurrencyBar::StaticType(), nullptr).Coroutine();
    try {
        UIEscapeJieSuanViewComponent* view = View(*self);
        if (ESEscapeScoreItem* reward = view != nullptr ? view->ES_EscapeReward() : nullptr) {
            const Platform::Vec3 start = ESEscapeScoreItemSystem::SaiBiPosition(*reward);
            // This flight and the next one are not awaited; only the finish reward's is. The three
            // overlap, and the way home waits for the last. Without a finish item it goes straight
            // to the delay.
            ParticleHelper::PlayFlyCurrency(scene, start, ResultFlyTargets::Money(*client, start), UIEscapeJieSuan::FlyIcons, CurrencyType::Money)
                .Coroutine();
        }
        if (ESEscapeScoreItem* total = view != nullptr ? view->ES_EscapeTotalScore() : nullptr) {
            const Platform::Vec3 start = ESEscapeScoreItemSystem::SaiBiPosition(*total);
            ParticleHelper::PlayFlyCurrency(scene, start, ResultFlyTargets::Gem(*client, start), UIEscapeJieSuan::FlyIcons, CurrencyType::Gem)
                .Coroutine();
        }
        if (ESEscapeScoreItem* finish = view != nullptr ? view->ES_EscapeFinish() : nullptr) {
            const Platform::Vec3 start = ESEscapeScoreItemSystem::SaiBiPosition(*finish);
            KivTask<> flown = ParticleHelper::PlayFlyCurrency(scene, start, ResultFlyTargets::Gem(*client, start), UIEscapeJieSuan::FlyIcons,
                                                              CurrencyType::Gem);
            co_await std::move(flown);
        }
    } catch (...) {
        // Any failure other than a cancellation falls through to the delay below, so a broken
        // flight does not keep the player on the result.
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogStopped("the chase result's flights stopped: ");
    }
    if (self->IsDisposed()) co_return;
    // This delay does not use the scaled clock of the pages, so a slowed game does not stretch it.
    co_await UIUtil::WaitUnscaled(UIEscapeJieSuan::NextDelayMs);
    if (self->IsDisposed()) co_return;
    UIComponentSystem::HideWindow(*windows, &UICurrencyBar::StaticType());
    EnterDriftWorld(self).Coroutine();
}

KivTask<> UIEscapeJieSuanSystem::EnterDriftWorld(Ref<UIEscapeJieSuan> self) {
    UIComponent* ui = WindowsOf(*self);
    if (ui == nullptr) co_return;
    if (self->data) CityEscapeSystem::Hide(*self->data);
    Ref<UIComponent> windows(*ui);
    // The guarded switch: a failure on the way still ends in the idle world.
    KivTask<bool> switched = ScreenSwitch::Run(windows, [windows]() -> KivTask<bool> {
        HideChaseHud(*windows);
        UIComponentSystem::HideWindow(*windows, &UIEscapeJieSuan::StaticType());
        return ScreenSwitch::ToIdleWorld(windows);
    });
    const bool ok = co_await std::move(switched);
    (void)ok;
}

// Can be called repeatedly: both a show and a hide use it, and the emptied list leaves the second
// call nothing to do. Rows already disposed elsewhere are skipped.
void UIEscapeJieSuanSystem::DisposeRows(UIEscapeJieSuan& self) {
    for (Ref<ESEscapeJieSuanItem>& row : self.rows)
        if (!row->IsDisposed()) row->Dispose();
    self.rows.clear();
}

void UIEscapeJieSuanSystem::OnHide(UIEscapeJieSuan& self) { DisposeRows(self); }

// The chase window is not in this build yet: its fade to 0 (SetAlpha) and its hide go here.
// The chase window stays under the result, faded out, until the way back hides it.
void UIEscapeJieSuanSystem::FadeChaseHud(UIComponent& windows) {
    if (UICityEscape* hud = UIComponentSystem::GetWindow<UICityEscape>(windows)) UICityEscapeSystem::SetAlpha(*hud, 0);
}
void UIEscapeJieSuanSystem::HideChaseHud(UIComponent& windows) { UIComponentSystem::HideWindow(windows, &UICityEscape::StaticType()); }
// The card's portrait shows at once; its avatar comes when loaded, the pages do not wait for it.
void UIEscapeJieSuanSystem::ShowEnemyCard(UIEscapeJieSuan& self) {
    UIEscapeJieSuanViewComponent* view = View(self);
    ESEscapePolice* card = view == nullptr ? nullptr : view->ESEscapePolice();
    // A level without an enemy unit leaves the card as it is.
    if (card == nullptr || !self.data || !self.data->enemyUnit) return;
    ESEscapePoliceSystem::ShowWindowAsync(Ref<ESEscapePolice>(*card), Ref<Entity>(self.data->enemyUnit.get())).Coroutine();
}

void UIEscapeJieSuanSystem::UIEscapeJieSuanDestroySystem::Destroy(UIEscapeJieSuan& self) {
    // Cancelled before the reference is dropped: a running PageWait holds its own copy, so a reset
    // alone would leave its timer running to the end.
    if (self.cancellationToken && !self.cancellationToken->IsDispose()) self.cancellationToken->Cancel();
    self.cancellationToken.reset();
    self.rows.clear();
}

// Opens the result window with the level as a plain entity, which ShowWindowAsync casts back. The
// event is taken by value, so its reference to the level lasts through the wait.
KivTask<> WinCityEscapeEventShowUI::Run(EntityScene& scene, WinCityEscapeEvent a) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (ui == nullptr || !a.data) co_return;
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(*ui), &UIEscapeJieSuan::StaticType(), Ref<Entity>(a.data.get()));
    co_await std::move(shown);
}

} // namespace Quarvel
