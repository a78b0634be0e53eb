/*
 * Declares the window that settles a finished race and the functions that drive it. A stage event
 * goes through UIGameOverHelper::ShowResult, which packs the sub-stage and the outcome into a
 * GameOverContext and opens the window. ShowWindowAsync copies them into UIGameOver, works out and
 * pays the race's rewards, and starts a delayed automatic spin. UIGameOver holds the state, while
 * the static functions of UIGameOverSystem change it and reach the widgets through
 * UIGameOverViewComponent. The fields hasRoll, rolling, adRollCount and next decide which buttons
 * respond, and showing lets delayed work notice that the window has since been opened for another
 * race.
 */
#pragma once
// The race result: who won as the race decided it, both cars and times, the score lines, the race
// coins and money (paid as the window opens), and the slot machine whose bonus is paid as its
// reels stop. Next adds the score to the leaderboard and opens it.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/ESTigerMachineItem.h"
#include "guides/view/SlotMachine.h"
#include "platform/Animator.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "race/result/GameOverScore.h"
#include "race/result/TigerBonusRules.h"
#include "race/view/ESFensShuJiSuan.h"
#include "stages/StageEvents.h"
#include "stages/SubStage.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class Unit;
class UIGameOverViewComponent;

// What a stage event hands the window: the sub-stage and the race's outcome.
class GameOverContext final : public Entity {
    KIV_ENTITY(GameOverContext)
public:
    // Must be set before the window opens: ShowWindowAsync refuses a context whose data is empty.
    Ref<SubStage> data;
    bool win = false;
};

// The same entity can be shown again for a later race, so Init puts the flags, counters and totals
// back at each showing, while showing and random carry on. A new field that belongs to one race
// needs a line in Init as well.
class UIGameOver final : public Entity {
    KIV_ENTITY(UIGameOver)
public:
    using ViewComponent = UIGameOverViewComponent;
    // Counted from the end of ShowWindowAsync, in unscaled time.
    static constexpr int64_t AutoSpinDelayMs = 4000;
    static constexpr int64_t OpenDelayMs = 400;
    // How long the coin and money flights have on screen, after Next is pressed, before the
    // leaderboard replaces this window.
    static constexpr int64_t NextDelayMs = 1000;
    static constexpr int64_t FlyShowMs = 2000;
    // Icons in one flight; Next starts one flight for money and one for gems, so up to 10 icons
    // are asked for.
    static constexpr int FlyIcons = 5;

    // Both skeletons are looked up again at each showing and may be empty; they stand for the
    // winner's and the loser's place, not for the player and the enemy.
    Platform::Handle<Platform::SkeletonGraphic> winnerSkeleton;
    Platform::Handle<Platform::SkeletonGraphic> loserSkeleton;
    // Copied out of the GameOverContext, which ShowResult disposes as soon as the showing has
    // finished, so later steps such as the spin and Next must read it from here.
    Ref<SubStage> data;
    bool win = false;
    // True once the reels of a normal spin have stopped. A free spin sets it back to false, which
    // brings the spin button back and hides Next.
    bool hasRoll = false;
    // Locks the buttons for the length of a spin: Spin, AdSpin, OnSpin, OnAdSpin and Next all
    // return at once while it is set.
    bool rolling = false;
    // -1 means no advert spin has stopped yet. The first one makes it 0, and since Refresh offers
    // the advert button only below 0, one advert spin is offered per showing.
    int32_t adRollCount = -1;
    // Starts as the race's score and is replaced by the total after each slot bonus; Next hands
    // this value to the leaderboard.
    int32_t totalScore = 0;
    // The race coins won so far, bonus included. They are paid out as CurrencyType::Gem, and the
    // value here has already been paid, so a bonus must add only the difference.
    int32_t saiBi = 0;
    // The money won so far, under the same rule as saiBi: PayBonus pays the rise over this value,
    // not the new total.
    double money = 0;
    Platform::Handle<Platform::Animator> tigerAnim;
    // One entry for each of the three EG_FlyPos points, in order. A missing point is kept as an
    // empty handle so that the others keep their index.
    std::vector<Platform::Handle<Platform::Node>> startPositions;
    DuplicateResult result;
    Platform::Handle<SlotMachine> slotMachine;
    // Set by the first accepted press of Next and cleared at the next showing; it stops a second
    // press from adding the score twice and keeps new spins from starting.
    bool next = false;
    GameOverScore score;      // the numbers of this showing
    uint64_t showing = 0;     // counts the showings: a late automatic spin knows its own
    Platform::Random random;  // the Mul picks
};

// Each row gives the kind of element, its type, the name of its getter and the path of its node.
// The path is not derived from the name: E_DiKuangImage sits at a node called plain DiKuang. A
// node renamed or moved in the layout therefore needs its path changed here by hand.
#define UIGameOverViewComponent_ELEMENTS(X)                                                                              \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                                                   \
    X(E, Platform::Image, E_ShengLiDiImage, "Panel/Top/E_ShengLiDi")                                                     \
    X(E, Platform::TextLabel, E_ResultTextText, "Panel/Top/E_ShengLiDi/E_ResultText")                                    \
    X(E, Platform::Image, E_DiKuangImage, "Panel/Top/DiKuang")                                                           \
    X(EG, Platform::RectTransform, EG_WinnerRect, "Panel/Top/DiKuang/EG_Winner")                                         \
    X(E, Platform::TextLabel, E_WinnerNameText, "Panel/Top/DiKuang/EG_Winner/MingZiDiKuang/E_WinnerName")                \
    X(E, Platform::TextLabel, E_WinnerTimeText, "Panel/Top/DiKuang/EG_Winner/E_WinnerTime")                              \
    X(EG, Platform::RectTransform, EG_LoserRect, "Panel/Top/DiKuang/EG_Loser")                                           \
    X(E, Platform::TextLabel, E_LoserNameText, "Panel/Top/DiKuang/EG_Loser/MingZiDiKuang/E_LoserName")                   \
    X(E, Platform::TextLabel, E_LoserTimeText, "Panel/Top/DiKuang/EG_Loser/E_LoserTime")                                 \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanPerfect, "Panel/Content/ES_FensShuJiSuanPerfect")                  \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanGreat, "Panel/Content/ES_FensShuJiSuanGreat")                      \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanHit, "Panel/Content/ES_FensShuJiSuanHit")                          \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanTime, "Panel/Content/ES_FensShuJiSuanTime")                        \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanZongFen, "Panel/Content/ES_FensShuJiSuanZongFen")                  \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanSaiBi, "Panel/Content/ES_FensShuJiSuanSaiBi")                      \
    X(ES, ::Quarvel::ESFensShuJiSuan, ES_FensShuJiSuanMoney, "Panel/Content/ES_FensShuJiSuanMoney")                      \
    X(EG, Platform::RectTransform, EG_BottomRect, "Panel/Content/EG_Bottom")                                             \
    X(ES, ::Quarvel::ESGetBtn, ES_NormalSpinBtn, "Panel/Content/EG_Bottom/BtnGroup/ES_NormalSpinBtn")                    \
    X(ES, ::Quarvel::ESAdGetBtn, ES_AdSpinBtn, "Panel/Content/EG_Bottom/BtnGroup/ES_AdSpinBtn")                          \
    X(ES, ::Quarvel::ESGetBtn, ES_NextBtn, "Panel/Content/EG_Bottom/BtnGroup/ES_NextBtn")                                \
    X(EG, Platform::RectTransform, EG_LaoHuJiRect, "Panel/Content/EG_Bottom/EG_LaoHuJi")                                 \
    X(E, Platform::Image, E_FrameImage, "Panel/Content/EG_Bottom/EG_LaoHuJi/E_Frame")                                    \
    X(E, Platform::Image, E_ArrowLeftImage, "Panel/Content/EG_Bottom/EG_LaoHuJi/E_ArrowLeft")                            \
    X(E, Platform::Image, E_ArrowRightImage, "Panel/Content/EG_Bottom/EG_LaoHuJi/E_ArrowRight")                          \
    X(ES, ::Quarvel::ESTextWithShadow, ES_SlotText, "Panel/Content/EG_Bottom/EG_LaoHuJi/ES_TextWithShadow")              \
    X(EG, Platform::RectTransform, EG_TigerMachineRect, "Panel/Content/EG_Bottom/EG_LaoHuJi/EG_TigerMachine")            \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem1,                                                           \
      "Panel/Content/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem1")                                         \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem2,                                                           \
      "Panel/Content/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem2")                                         \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem3,                                                           \
      "Panel/Content/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem3")                                         \
    X(EG, Platform::RectTransform, EG_EffectRect, "Panel/Content/EG_Bottom/EG_Effect")                                   \
    X(EG, Platform::RectTransform, EG_FlyPosRect, "Panel/Content/EG_Bottom/EG_FlyPos")                                   \
    X(E, Platform::Image, E_LightImage, "Panel/Content/EG_Bottom/EG_FlyPos/E_Light")                                     \
    X(ES, ::Quarvel::ESTextWithShadow, ES_RewardText, "Panel/Content/EG_Bottom/EG_FlyPos/ES_RewardText")                 \
    X(EG, Platform::RectTransform, EG_FlyPos_1Rect, "Panel/Content/EG_Bottom/EG_FlyPos_1")                               \
    X(EG, Platform::RectTransform, EG_FlyPos_2Rect, "Panel/Content/EG_Bottom/EG_FlyPos_2")                               \
    X(EG, Platform::RectTransform, EG_FlyPos_3Rect, "Panel/Content/EG_Bottom/EG_FlyPos_3")
// The macro list above supplies the getters that the system calls, such as ES_NextBtn(). Callers
// test what they return for null, so a widget absent from the layout costs its display and not the
// payment.
class UIGameOverViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGameOverViewComponent)
    KIV_VIEW_ELEMENTS(UIGameOverViewComponent_ELEMENTS)
};

class UIGameOverSystem {
public:
    // Returns null when the window has no view component, so the result must be tested before use.
    static UIGameOverViewComponent* View(UIGameOver& self) { return self.GetComponent<UIGameOverViewComponent>(); }
    static void RegisterUIEvent(UIGameOver& self);
    // A context other than a stage event's leaves the window unfilled, logged, with nothing paid.
    static KivTask<> ShowWindowAsync(Ref<UIGameOver> self, Ref<Entity> context);
    static void Init(UIGameOver& self);
    static void SetInfo(UIGameOver& self);
    static void Refresh(UIGameOver& self);
    // Reports the outcome the race handed over; it is not worked out again from the two times.
    static bool IsWin(const UIGameOver& self) { return self.win; }
    static void GetUnitSkinPathList(Unit& unit, std::vector<std::string>& list);
    static void OnSpin(UIGameOver& self);
    static void OnAdSpin(UIGameOver& self);
    static KivTask<> Next(Ref<UIGameOver> self);

    // The slot bonus (UIGameOverSpin.cpp).
    static void Spin(UIGameOver& self);
    static void AdSpin(UIGameOver& self);
    static KivTask<> ExecuteSpin(Ref<UIGameOver> self, bool isAdSpin);
    static KivTask<> Rolling(Ref<UIGameOver> self);
    static void StartShake(UIGameOver& self);
    // Draws the symbols and sets the reels going. The bonus is not decided here but in the
    // callback that runs when the reels stop.
    static void ExecuteSpinInternal(UIGameOver& self, bool isAdSpin);
    // Decides and pays the bonus of stopped reels, then animates it; the spin ends on every exit.
    static KivTask<> ClaimReward(Ref<UIGameOver> self, TigerResult results, bool isAdSpin);
    static KivTask<> ClaimReward(Ref<UIGameOver> self, TigerBonusStep step);
    static KivTask<> MulClaimReward(Ref<UIGameOver> self, TigerBonusStep step);
    static KivTask<> FlyMerge(Ref<UIGameOver> self, bool duplicate, std::string image);
    static KivTask<> ScrollWithEase(Ref<UIGameOver> self, TigerRewardType type, double from, double target, float duration);
    static void StopRolling(UIGameOver& self);
    // Clears hasRoll, which has the same effect on the buttons as a free spin: at the next Refresh
    // the normal spin is offered again and Next is hidden.
    static void NoneClaimReward(UIGameOver& self) { self.hasRoll = false; }
    static bool IsRolling(const UIGameOver& self) { return self.rolling; }
    // The drawn symbols: the first spin of a save by FirstWeight, others by Weight, adverts by AdWeight.
    static std::optional<TigerResult> DrawResults(UIGameOver& self, bool isAdSpin);

    // Score lines by the kind they show.
    static ESFensShuJiSuan* Line(UIGameOver& self, TigerRewardType type);

private:
    // Takes the showing number by value, so the delayed spin compares the number from when it was
    // started with the current one.
    static KivTask<> AutoSpin(Ref<UIGameOver> self, uint64_t showing);
    static KivTask<> ClaimSteps(Ref<UIGameOver> self, TigerBonus bonus);
    // Expects the fields of self to hold the totals from before the bonus, because it pays the
    // difference and then overwrites them.
    static void PayBonus(UIGameOver& self, const TigerBonus& bonus);
    static void ShowCars(UIGameOver& self, Unit* myCar, Unit* enemy);
    // Needs a view and a sub-stage, neither of which it tests; SetInfo calls it after making sure
    // of the view and after the totals are set.
    static void FillLines(UIGameOver& self);
    static void FadeSecondaryPlay(UIGameOver& self);
};

// The body is empty because the template arguments carry everything: the window and view types,
// the window type, and the two functions that bind the buttons and fill the window.
class UIGameOverEventHandler final
    : public UIWindowEventHandler<UIGameOver, UIGameOverViewComponent, UIWindowType::Normal, &UIGameOverSystem::RegisterUIEvent,
                                  &UIGameOverSystem::ShowWindowAsync> {};

// A won race's sub-stage opens the result when the race asks for it.
class WinStageEventShowUI final : public AEvent<WinStageEvent> {
protected:
    // The event is taken by value, so the coroutine keeps its own copy while it waits for the
    // window to open.
    KivTask<> Run(EntityScene& scene, WinStageEvent a) override;
};

class LoseStageEventShowUI final : public AEvent<LoseStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, LoseStageEvent a) override;
};

class UIGameOverHelper {
public:
    // Shows the result for the sub-stage with the outcome the race reported.
    static KivTask<> ShowResult(Ref<EntityScene> scene, Ref<SubStage> subStage, bool win);
};

} // namespace Quarvel
