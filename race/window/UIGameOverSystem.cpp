/*
 * Fills and runs the race result window, from the stage event to the leaderboard. Showing it
 * follows a fixed order: reset the state, find the widgets, compute the score and write the texts,
 * pay the race's rewards, set the buttons, then start the automatic spin. The numbers are computed
 * before the view is needed, so payment does not depend on the widgets being there. Refresh
 * derives the visible buttons from hasRoll, rolling and adRollCount. Next closes the sequence by
 * adding the total to the ranks and swapping this window for the leaderboard.
 */
#include "race/window/UIGameOver.h"

#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "race/RankingComponent.h"
#include "tables/rows/ItemRows.h"
#include "race/view/UnitRaceView.h"
#include "race/window/ResultFlyTargets.h"
#include "race/window/UIRank.h"
#include "race/window/UISecondaryPlay.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/UIUtil.h"
#include "ui/media/ParticleHelper.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/widget/GetBtnBinding.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"

#include <exception>
#include <type_traits>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// Returns null when the unit, its stage view or the controller is missing; callers then count the
// time and the hits as 0.
TrackCarController* CarOf(Unit* unit) {
    auto* view = unit != nullptr ? unit->GetComponent<UnitStageView>() : nullptr;
    return view != nullptr ? view->trackCarController : nullptr;
}

using GetBtnBinding::SetShown;

Platform::SkeletonGraphic* SkeletonIn(Platform::RectTransform* group) {
    return group != nullptr ? group->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr;
}

} // namespace

// The shared binding gets UIGameOverSystem as its type argument and the view for the buttons;
// without a view nothing is bound.
void UIGameOverSystem::RegisterUIEvent(UIGameOver& self) {
    UIGameOverViewComponent* view = View(self);
    if (view == nullptr) return;
    GetBtnBinding::BindResultButtons<UIGameOverSystem>(self, *view);
}

// Runs from start to end without waiting, so no press or timer can come between the reset and the
// payment. The automatic spin is started at the end and not awaited, which lets the opening finish
// at once.
KivTask<> UIGameOverSystem::ShowWindowAsync(Ref<UIGameOver> self, Ref<Entity> context) {
    // The cast also gives null for an empty context, so one test covers a missing context, one of
    // another type and one without a sub-stage.
    auto* outcome = dynamic_cast<GameOverContext*>(context.get());
    if (outcome == nullptr || !outcome->data) {
        LogPrinter::Error("the race result was opened without a race's outcome; nothing is shown or paid");
        co_return;
    }
    // Set before Init, which reads the money reward from the sub-stage.
    self->data = outcome->data;
    self->win = outcome->win;
    // Raised before Init, which seeds the random numbers when this is 1. The new number also makes
    // spins and advert rewards from an earlier showing void.
    ++self->showing;
    Init(*self);
    if (UIGameOverViewComponent* view = View(*self)) {
        // The skeletons must be found before SetInfo, whose ShowCars dresses them.
        self->winnerSkeleton = Platform::Handle<Platform::SkeletonGraphic>(SkeletonIn(view->EG_WinnerRect()));
        self->loserSkeleton = Platform::Handle<Platform::SkeletonGraphic>(SkeletonIn(view->EG_LoserRect()));
        Platform::RectTransform* bottom = view->EG_BottomRect();
        self->tigerAnim = Platform::Handle<Platform::Animator>(bottom != nullptr ? bottom->GetNode().GetComponent<Platform::Animator>() : nullptr);
        SetShown(view->EG_EffectRect(), false);
        SetShown(view->EG_FlyPosRect(), false);
        for (Platform::RectTransform* point : {view->EG_FlyPos_1Rect(), view->EG_FlyPos_2Rect(), view->EG_FlyPos_3Rect()})
            self->startPositions.emplace_back(point != nullptr ? &point->GetNode() : nullptr);
        Platform::RectTransform* machine = view->EG_TigerMachineRect();
        // An empty handle is allowed: the window still shows and pays the race, and a spin then
        // ends with a logged error and no bonus.
        self->slotMachine = Platform::Handle<SlotMachine>(machine != nullptr ? machine->GetNode().GetComponent<SlotMachine>() : nullptr);
    }
    SetInfo(*self);
    // The race's own rewards are the player's from here on, whatever the window does next.
    if (EntityScene* scene = EntitySceneHelper::DomainScene(*self->data)) {
        // Paid after SetInfo because saiBi is computed there. Whole currencies travel in the third
        // member of CurrencyInfo and money in the second, so swapping the two would pay nothing of
        // either.
        NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, self->saiBi});
        NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, self->money, 0});
    }
    Refresh(*self);
    FadeSecondaryPlay(*self);
    if (self->slotMachine) self->slotMachine->ResetBox();
    AutoSpin(self, self->showing).Coroutine();
}

// Expects data to be set and showing to be raised already. It clears rolling too, since the window
// may have been closed in the middle of a spin whose callback will no longer act.
void UIGameOverSystem::Init(UIGameOver& self) {
    self.hasRoll = false;
    self.rolling = false;
    self.adRollCount = -1;
    self.totalScore = 0;
    self.saiBi = 0;
    // The money comes from the sub-stage alone and is the same for a win and a loss; the outcome
    // affects the race coins through the reward row instead.
    self.money = self.data ? SubStageSystem::GetMoneyReward(*self.data) : 0;
    self.next = false;
    self.result = {};
    self.score = {};
    self.startPositions.clear();
    // Seeded at the first showing only; later showings continue the same sequence.
    if (self.showing == 1) self.random.SetSeed(static_cast<uint32_t>(RandomGenerator::GetRandom()()));
}

// Needs self.data, which ShowWindowAsync has checked. A missing player car or enemy is allowed:
// the times and counts fall back to 0 and the other side is still shown.
void UIGameOverSystem::SetInfo(UIGameOver& self) {
    SubStage& sub = *self.data;
    Unit* myCar = UnitHelper::GetMyCar(sub);
    Unit* enemy = sub.enemyUnit.get();
    TrackCarController* mine = CarOf(myCar);
    TrackCarController* theirs = CarOf(enemy);
    GameOverRace race;
    race.win = self.win;
    race.myTime = mine != nullptr ? GameOverScoreRules::RaceTime(*mine) : 0;
    race.enemyTime = theirs != nullptr ? GameOverScoreRules::RaceTime(*theirs) : 0;
    if (mine != nullptr) {
        race.perfectCount = mine->perfectCount;
        race.greatCount = mine->greatCount;
        race.hitCount = mine->hitCount;
    }
    // The outcome picks the list, and its first row alone gives the base count of race coins. An
    // empty list is logged and leaves the default count, so the score is still computed.
    const DocSubStage& row = sub.DocData();
    const auto& rewards = self.win ? row.WinRewards : row.LoseRewards;
    // The first row is paid as race coins: every sub-stage's first win and lose rows are gems.
    if (!rewards.empty()) race.rewardCount = rewards.front().Count;
    else LogPrinter::Error("sub-stage " + std::to_string(sub.configId) + " has no " + (self.win ? "win" : "lose") + " reward row");
    self.score = GameOverScoreRules::Compute(T().TbStageConfig, race);
    // These are working copies that the slot bonus will raise; score keeps the race's own numbers.
    // They are set before the view test so that the payment that follows has them even without a
    // view.
    self.totalScore = self.score.totalScore;
    self.saiBi = self.score.saiBi;
    UIGameOverViewComponent* view = View(self);
    if (view == nullptr) return;
    RichTextHelper::SetTextL10N(view->E_ResultTextText(), self.win ? "结算界面/胜利" : "结算界面/失败");
    FillLines(self);
    // The winner's group belongs to whoever won. After a lost race the player's name and time go
    // into the loser's labels and the enemy's into the winner's, and the time labels below follow
    // the same choice.
    Platform::TextLabel* myName = self.win ? view->E_WinnerNameText() : view->E_LoserNameText();
    Platform::TextLabel* enemyName = self.win ? view->E_LoserNameText() : view->E_WinnerNameText();
    // The player's name is a text key that is looked up in the current language, while the enemy's
    // name is written as it stands in its row.
    if (Rank* player = RankHelper::GetPlayerRank(sub)) RichTextHelper::SetTextL10N(myName, player->DocData().Name);
    if (enemyName != nullptr && enemy != nullptr) enemyName->SetText(enemy->DocData().Name);
    Platform::TextLabel* myTime = self.win ? view->E_WinnerTimeText() : view->E_LoserTimeText();
    Platform::TextLabel* enemyTime = self.win ? view->E_LoserTimeText() : view->E_WinnerTimeText();
    if (myTime != nullptr) myTime->SetText(GameOverScoreRules::FormatTime(race.myTime));
    if (enemyTime != nullptr) enemyTime->SetText(GameOverScoreRules::FormatTime(race.enemyTime));
    ShowCars(self, myCar, enemy);
}

// The counts are read from the player's car and the points from self.score, which SetInfo computed
// from the same car. Without a car the counts show 0.
void UIGameOverSystem::FillLines(UIGameOver& self) {
    UIGameOverViewComponent* view = View(self);
    const GameOverScore& s = self.score;
    TrackCarController* mine = CarOf(UnitHelper::GetMyCar(*self.data));
    const int32_t perfect = mine != nullptr ? mine->perfectCount : 0;
    const int32_t great = mine != nullptr ? mine->greatCount : 0;
    const int32_t hit = mine != nullptr ? mine->hitCount : 0;
    if (auto* line = view->ES_FensShuJiSuanPerfect()) ESFensShuJiSuanSystem::SetIconText(*line, perfect, s.perfectScore);
    if (auto* line = view->ES_FensShuJiSuanGreat()) ESFensShuJiSuanSystem::SetIconText(*line, great, s.greatScore);
    if (auto* line = view->ES_FensShuJiSuanHit()) ESFensShuJiSuanSystem::SetIconText(*line, hit, s.hitScore);
    // This line pairs the time gap with its bonus, where the three above pair a count with its
    // points.
    if (auto* line = view->ES_FensShuJiSuanTime()) ESFensShuJiSuanSystem::SetIconText(*line, s.gap, s.timeBonus);
    if (auto* line = view->ES_FensShuJiSuanZongFen()) ESFensShuJiSuanSystem::SetText(*line, self.totalScore);
    if (auto* line = view->ES_FensShuJiSuanSaiBi()) ESFensShuJiSuanSystem::SetText(*line, self.saiBi);
    if (auto* line = view->ES_FensShuJiSuanMoney()) ESFensShuJiSuanSystem::SetMoney(*line, self.money);
}

// Appends to the list and does not clear it, so the caller passes an empty one to get the skins of
// a single car. A unit without equipment leaves the list as it was.
void UIGameOverSystem::GetUnitSkinPathList(Unit& unit, std::vector<std::string>& list) {
    auto* equipment = unit.GetComponent<EquipmentComponent>();
    if (equipment == nullptr) return;
    const std::vector<std::string> skins = EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false);
    list.insert(list.end(), skins.begin(), skins.end());
}

void UIGameOverSystem::ShowCars(UIGameOver& self, Unit* myCar, Unit* enemy) {
    Unit* winner = self.win ? myCar : enemy;
    Unit* loser = self.win ? enemy : myCar;
    // A missing graphic or unit skips that side and leaves the other unaffected. The skins go on
    // before the idle animation starts, and a unit without an animation row is dressed but not
    // animated.
    auto dress = [](Platform::SkeletonGraphic* graphic, Unit* unit) {
        if (graphic == nullptr || unit == nullptr) return;
        std::vector<std::string> skins;
        GetUnitSkinPathList(*unit, skins);
        SkeletonViewHelper::ChangeSkin(*graphic, skins);
        if (const DocAnim* anim = UnitHelper::GetUniAnim(unit, nullptr, true))
            SkeletonViewHelper::UISkeletonPlayAnim(*graphic, anim->IdleAnimation, 1, true);
    };
    dress(self.winnerSkeleton.Get(), winner);
    dress(self.loserSkeleton.Get(), loser);
}

// Works out the buttons afresh from the state, so it must be called after that state changes. At
// opening only the spin button shows. After a normal spin hasRoll is true and adRollCount is -1,
// so Next and, if adverts are enabled, the advert spin show. After the advert spin adRollCount is
// 0 and Next remains alone.
void UIGameOverSystem::Refresh(UIGameOver& self) {
    UIGameOverViewComponent* view = View(self);
    if (view == nullptr) return;
    if (ESGetBtn* spin = view->ES_NormalSpinBtn()) ESGetBtnSystem::SetActive(*spin, !self.hasRoll);
    if (ESAdGetBtn* ad = view->ES_AdSpinBtn()) {
        ESAdGetBtnSystem::SetActive(*ad, self.hasRoll && self.adRollCount < 0 && AdComponentSystem::IsAdEnable());
        ESAdGetBtnSystem::SetText(*ad, L10NHelper::GetValue("获取按钮/转动"));
    }
    // While the reels or their gain run a press would do nothing: Next shows again once they end.
    if (ESGetBtn* next = view->ES_NextBtn()) ESGetBtnSystem::SetActive(*next, self.hasRoll && !self.rolling);
}

void UIGameOverSystem::OnSpin(UIGameOver& self) {
    // Tested before the vibration and sound, so an ignored press gives no feedback.
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    Spin(self);
}

void UIGameOverSystem::OnAdSpin(UIGameOver& self) {
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UIGameOver> window(self);
    // The advert can outlast the window, so the reward callback compares this number with the
    // current one. An advert started in showing 3 and finished in showing 4 starts no spin.
    const uint64_t showing = self.showing;
    AdViewComponentSystem::ShowRewarded(*ads, T().TbAdEventConfig.TigerMachineAd1Reward, [window, showing] {
        if (!window->IsDisposed() && window->showing == showing) AdSpin(*window);
    }, nullptr, true);
}

// Refused while a spin runs, so the total given to the leaderboard already contains the bonus of
// that spin.
KivTask<> UIGameOverSystem::Next(Ref<UIGameOver> self) {
    if (self->rolling || self->next) co_return;
    // Set before the first wait; a second press during the delay below returns at the top and the
    // score is added once.
    self->next = true;
    UIClickFeedback::VibrateAndSound();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (client == nullptr || ui == nullptr) co_return;
    // The currency bar is opened before the flights ask for their target positions; it is hidden
    // again when the delay ends.
    UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UICurrencyBar::StaticType(), nullptr).Coroutine();
    // The flights only show what was paid when the window opened and when the reels stopped.
    if (UIGameOverViewComponent* view = View(*self)) {
        if (auto* line = view->ES_FensShuJiSuanMoney()) {
            const Platform::Vec3 start = ESFensShuJiSuanSystem::ScorePosition(*line);
            // The flights are started without being awaited, so money and gems fly at the same
            // time and the score below is not held up.
            ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, ResultFlyTargets::Money(*client, start), UIGameOver::FlyIcons,
                                            CurrencyType::Money).Coroutine();
        }
        if (auto* line = view->ES_FensShuJiSuanSaiBi()) {
            const Platform::Vec3 start = ESFensShuJiSuanSystem::ScorePosition(*line);
            ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, ResultFlyTargets::Gem(*client, start), UIGameOver::FlyIcons,
                                            CurrencyType::Gem).Coroutine();
        }
    }
    // Done before the wait, for two reasons: the leaderboard opens with the new ranks, and a
    // window disposed during the delay has still recorded its score.
    if (self->data) RankHelper::AddScoreAndUpdateRanks(*self->data, self->totalScore);
    co_await UIUtil::WaitUnscaled(UIGameOver::NextDelayMs);
    // The window may have been disposed during the wait, and the steps below read its data.
    if (self->IsDisposed()) co_return;
    UIComponentSystem::HideWindow(*ui, &UICurrencyBar::StaticType());
    // The leaderboard receives the sub-stage as its context, and it is asked to open before this
    // window is hidden.
    UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UIRank::StaticType(), Ref<Entity>(self->data.get())).Coroutine();
    UIComponentSystem::HideWindow(*ui, &UIGameOver::StaticType());
}

// The gear-shift window stays open under the result, made invisible.
void UIGameOverSystem::FadeSecondaryPlay(UIGameOver& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    // GetWindow may give null when that window is not there, and then nothing needs fading.
    if (UISecondaryPlay* play = ui != nullptr ? UIComponentSystem::GetWindow<UISecondaryPlay>(*ui) : nullptr) UISecondaryPlaySystem::SetAlpha(*play, 0);
}

// Returns without showing or paying anything when there is no UI or no sub-stage.
KivTask<> UIGameOverHelper::ShowResult(Ref<EntityScene> scene, Ref<SubStage> subStage, bool win) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*scene);
    UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (ui == nullptr || !subStage) co_return;
    // The context is a child of the client scene and lives only for the opening, so this function
    // must dispose it itself.
    Ref<GameOverContext> context(*client->AddChild<GameOverContext>());
    context->data = subStage;
    context->win = win;
    // The exception is held back so that the context is disposed on success and on failure alike,
    // and is then thrown on to the caller.
    std::exception_ptr failure;
    try {
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(*ui), &UIGameOver::StaticType(), Ref<Entity>(context.get()));
        // Awaited inside the try block, so that a failure while the window opens is caught here,
        // and so that the context stays alive until its values have been copied.
        co_await std::move(shown);
    } catch (...) {
        failure = std::current_exception();
    }
    context->Dispose();
    if (failure) std::rethrow_exception(failure);
}

KivTask<> WinStageEventShowUI::Run(EntityScene& scene, WinStageEvent a) {
    // A win may be reported without asking for the window; in that case the rewards paid by
    // ShowWindowAsync are not paid from here either.
    if (!a.showUI) co_return;
    co_await UIGameOverHelper::ShowResult(Ref<EntityScene>(scene), a.data, true);
}

// A loss has no such condition and opens the result each time.
KivTask<> LoseStageEventShowUI::Run(EntityScene& scene, LoseStageEvent a) {
    co_await UIGameOverHelper::ShowResult(Ref<EntityScene>(scene), a.data, false);
}

} // namespace Quarvel
