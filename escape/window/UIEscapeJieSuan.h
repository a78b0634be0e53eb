/*
 * Keeps the state of a chase result window apart from the functions that act on it, and ties both
 * to the window framework and to the win event. The entity holds plain data, the view component
 * reaches the nodes, and the static system functions work on the two. Opening leads through
 * ShowWindowAsync to the pay-out and the pages; a spin leads from a button through the reels to a
 * claim, which moves the finish totals. Those totals, the rolling and next flags and the showing
 * number are shared by these paths, so a step that resumes late has to check them again before it
 * acts.
 */
#pragma once
// The result of a won chase: the places, the score turned into race coins, the finish coins and
// money, and the slot machine that may raise them. Everything is paid as the window opens and as
// the reels stop; the pages, counters and flights only show it. Next goes back to the world.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeEvents.h"
#include "escape/EscapeJieSuanRules.h"
#include "escape/window/ESEscapeJieSuanItem.h"
#include "escape/window/ESEscapePolice.h"
#include "escape/window/ESEscapeScoreItem.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/ESTigerMachineItem.h"
#include "guides/view/SlotMachine.h"
#include "platform/Animator.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "race/result/TigerBonusRules.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quarvel {

class CityEscapeManager;
class UIComponent;
// Named ahead of its definition because the entity's ViewComponent alias needs it; the full class
// can only follow the element list below.
class UIEscapeJieSuanViewComponent;

// Data of the window with no behaviour of its own; the functions are in UIEscapeJieSuanSystem. The
// object can serve several showings, so a field that belongs to one showing has to be set again
// for the next.
class UIEscapeJieSuan final : public Entity, public IDestroy {
    KIV_ENTITY(UIEscapeJieSuan)
public:
    using ViewComponent = UIEscapeJieSuanViewComponent;
    // The Ms constants are whole milliseconds, while the counting animations of the score lines
    // take float seconds: 500 here would be 0.5 there.
    static constexpr int64_t PageGapMs = 500;
    static constexpr int64_t RowsShownMs = 3500;
    static constexpr int64_t StarGapMs = 250;
    static constexpr int64_t ScoreWaitMs = 3000;
    static constexpr int64_t SpinWaitMs = 3000;
    static constexpr int64_t OpenDelayMs = 400;
    static constexpr int64_t NextDelayMs = 1000;
    static constexpr int64_t FlyShowMs = 2000;
    static constexpr int FlyIcons = 5;
    static constexpr size_t RowNodes = 4;

    Ref<CityEscape> data;
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
    std::shared_ptr<KivCancellationToken> cancellationToken;
    // The size is fixed at compile time by EscapeStars::Slots, so a slot index must stay below it.
    std::array<Platform::Handle<Platform::Animator>, EscapeStars::Slots> starAnimators;
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::Animator> tigerAnim;
    // Set when a normal spin ends, also when it ends for lack of a slot machine. A bonus with a
    // free spin clears it again through NoneClaimReward.
    bool hasRoll = false;
    // While this is true OnSpin, OnAdSpin, Spin and AdSpin return at once, so two spins never
    // overlap. A spin exit that skips StopRolling would leave the buttons dead.
    bool rolling = false;
    // Goes up by one as an ad spin ends, so it is -1 before the first, 0 after it and 1 after the
    // second. StartShake relies on the start value: it adds 2 to keep its seed term positive.
    int32_t adRollCount = -1;
    int32_t totalSaiBi = 0;
    // A running total and the base of the next bonus pay: PayBonus pays the new total minus this
    // one. Changing it without paying the same amount makes the next bonus pay too much or too
    // little.
    int32_t finishSaiBi = 0;
    // The money counterpart of finishSaiBi, under the same rule, kept as a double where the coins
    // are whole numbers.
    double money = 0;
    // May be empty. ExecuteSpinInternal tests it before rolling and ends the spin unpaid if there
    // is no machine.
    Platform::Handle<SlotMachine> slotMachine;
    std::vector<Platform::Handle<Platform::Node>> startPositions;
    // The outcome of the latest claim, stored just before that claim is paid.
    DuplicateResult result;
    // Once true, presses on both spin buttons are ignored, and so is the reward of an ad that was
    // already playing.
    bool next = false;
    EscapeJieSuanPay pay;                            // the numbers of this showing
    std::vector<Ref<ESEscapeJieSuanItem>> rows;      // the ranking rows of this showing
    uint64_t showing = 0;                            // a late step knows its own showing
};

// One row per node: kind, type, accessor name and path. The ES_EscapeFinish row, for example,
// gives the ES_EscapeFinish() accessor that the spin uses for its coin line. The paths are plain
// strings the compiler can't check, so a node must be renamed or moved together with its row. The
// leading :: on the widget types matters where accessor and type share a name, as with
// ESEscapePolice: inside the class the accessor would hide the type. Each row but the last needs
// its backslash.
#define UIEscapeJieSuanViewComponent_ELEMENTS(X)                                                                              \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                                                        \
    X(EG, Platform::RectTransform, EG_JieSuan1Rect, "Panel/EG_JieSuan1")                                                      \
    X(ES, ::Quarvel::ESEscapePolice, ESEscapePolice, "Panel/EG_JieSuan1/SceneObject/ES_EscapePolice")                        \
    X(EG, Platform::RectTransform, EG_StarRect, "Panel/EG_JieSuan1/SceneObject/EG_Star")                                      \
    X(EG, Platform::RectTransform, EG_WhiteStarsRect, "Panel/EG_JieSuan1/SceneObject/EG_Star/EG_WhiteStars")                  \
    X(EG, Platform::RectTransform, EG_OtherStartsRect, "Panel/EG_JieSuan1/SceneObject/EG_Star/EG_OtherStarts")                \
    X(EG, Platform::RectTransform, EG_PlyaersRect, "Panel/EG_JieSuan1/EG_Plyaers")                                            \
    X(EG, Platform::RectTransform, EG_WinRect, "Panel/EG_Win")                                                                \
    X(EG, Platform::RectTransform, EG_JieSuan2Rect, "Panel/EG_JieSuan2")                                                      \
    X(E, Platform::Image, E_ShengLiDiImage, "Panel/EG_JieSuan2/Top/E_ShengLiDi")                                              \
    X(E, Platform::TextLabel, E_ResultTextText, "Panel/EG_JieSuan2/Top/E_ShengLiDi/E_ResultText")                             \
    X(EG, Platform::RectTransform, EG_WinnerRect, "Panel/EG_JieSuan2/Top/DiKuang/EG_Winner")                                  \
    X(ES, ::Quarvel::ESEscapeScoreItem, ES_EscapeJiShuScore, "Panel/EG_JieSuan2/Content/ES_EscapeJiShuScore")                 \
    X(ES, ::Quarvel::ESEscapeScoreItem, ES_EscapePaiMingScore, "Panel/EG_JieSuan2/Content/ES_EscapePaiMingScore")             \
    X(ES, ::Quarvel::ESEscapeScoreItem, ES_EscapeTotalScore, "Panel/EG_JieSuan2/Content/ES_EscapeTotalScore")                 \
    X(ES, ::Quarvel::ESEscapeScoreItem, ES_EscapeFinish, "Panel/EG_JieSuan2/Content/ES_EscapeFinish")                         \
    X(ES, ::Quarvel::ESEscapeScoreItem, ES_EscapeReward, "Panel/EG_JieSuan2/Content/ES_EscapeReward")                         \
    X(EG, Platform::RectTransform, EG_BottomRect, "Panel/EG_JieSuan2/EG_Bottom")                                              \
    X(ES, ::Quarvel::ESGetBtn, ES_NormalSpinBtn, "Panel/EG_JieSuan2/EG_Bottom/BtnGroup/ES_NormalSpinBtn")                     \
    X(ES, ::Quarvel::ESAdGetBtn, ES_AdSpinBtn, "Panel/EG_JieSuan2/EG_Bottom/BtnGroup/ES_AdSpinBtn")                           \
    X(ES, ::Quarvel::ESGetBtn, ES_NextBtn, "Panel/EG_JieSuan2/EG_Bottom/BtnGroup/ES_NextBtn")                                 \
    X(EG, Platform::RectTransform, EG_LaoHuJiRect, "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi")                                  \
    X(ES, ::Quarvel::ESTextWithShadow, ES_SlotText, "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi/ES_TextWithShadow")               \
    X(EG, Platform::RectTransform, EG_TigerMachineRect, "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi/EG_TigerMachine")             \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem1,                                                                \
      "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem1")                                          \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem2,                                                                \
      "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem2")                                          \
    X(ES, ::Quarvel::ESTigerMachineItem, ES_TigerMachineItem3,                                                                \
      "Panel/EG_JieSuan2/EG_Bottom/EG_LaoHuJi/EG_TigerMachine/ES_TigerMachineItem3")                                          \
    X(EG, Platform::RectTransform, EG_FlyPosRect, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos")                                    \
    X(E, Platform::Image, E_LightImage, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos/E_Light")                                      \
    X(ES, ::Quarvel::ESTextWithShadow, ES_RewardText, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos/ES_RewardText")                  \
    X(EG, Platform::RectTransform, EG_FlyPos_1Rect, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos_1")                                \
    X(EG, Platform::RectTransform, EG_FlyPos_2Rect, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos_2")                                \
    X(EG, Platform::RectTransform, EG_FlyPos_3Rect, "Panel/EG_JieSuan2/EG_Bottom/EG_FlyPos_3")                                \
    X(EG, Platform::RectTransform, EG_EffectRect, "Panel/EG_JieSuan2/EG_Bottom/EG_Effect")
// The accessors come from the element list, so a new node needs a row there and no code here.
class UIEscapeJieSuanViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIEscapeJieSuanViewComponent)
    KIV_VIEW_ELEMENTS(UIEscapeJieSuanViewComponent_ELEMENTS)
};

// Functions that return a KivTask take the window as a Ref, because they can still be suspended
// when the window is gone; the plain ones take a reference, valid for the length of the call. The
// spin functions are public since the shared spin steps get this class as their System and could
// not call private members.
class UIEscapeJieSuanSystem {
public:
    // Returns a pointer that callers test before use, as the spin's line lookup does.
    static UIEscapeJieSuanViewComponent* View(UIEscapeJieSuan& self) { return self.GetComponent<UIEscapeJieSuanViewComponent>(); }
    static void RegisterUIEvent(UIEscapeJieSuan& self);
    // A context other than a chase level is logged; nothing is shown or paid. The pay-out is made
    // here, before the pages start; the pages run on without holding the show.
    static KivTask<> ShowWindowAsync(Ref<UIEscapeJieSuan> self, Ref<Entity> context);
    static void Init(UIEscapeJieSuan& self);
    static void SetInfo(UIEscapeJieSuan& self);
    static void LoadStar(UIEscapeJieSuan& self);
    static void SetStarActive(UIEscapeJieSuan& self, Platform::Node& star, bool active, int32_t slot);
    // The showing number is handed over by value at the start. Read from the window after a wait,
    // it could already be that of a newer showing, and the late page would take itself for
    // current.
    static KivTask<> LoadJieSuan1(Ref<UIEscapeJieSuan> self, uint64_t showing);
    static KivTask<> LoadJieSuan2(Ref<UIEscapeJieSuan> self, uint64_t showing);
    static void Refresh(UIEscapeJieSuan& self);
    static KivTask<> Next(Ref<UIEscapeJieSuan> self);
    static KivTask<> EnterDriftWorld(Ref<UIEscapeJieSuan> self);
    // The rows go with every showing and with the hide.
    static void DisposeRows(UIEscapeJieSuan& self);
    static void OnHide(UIEscapeJieSuan& self);
    static CityEscapeManager* Manager(const UIEscapeJieSuan& self);

    // The slot spin (UIEscapeJieSuanSpin.cpp).
    static void OnSpin(UIEscapeJieSuan& self);
    static void OnAdSpin(UIEscapeJieSuan& self);
    static void Spin(UIEscapeJieSuan& self);
    static void AdSpin(UIEscapeJieSuan& self);
    static KivTask<> ExecuteSpin(Ref<UIEscapeJieSuan> self, bool isAdSpin);
    static KivTask<> Rolling(Ref<UIEscapeJieSuan> self);
    static void StartShake(UIEscapeJieSuan& self);
    // The flag picks both the draw and the record of the spin: adRollCount for an ad spin, hasRoll
    // for a normal one.
    static void ExecuteSpinInternal(UIEscapeJieSuan& self, bool isAdSpin);
    // The chase draws its own columns only: never the first-spin weights or flag.
    static std::optional<TigerResult> DrawResults(bool isAdSpin);
    // Decides and pays a stopped spin, then shows it; the spin ends on every exit.
    static KivTask<> ClaimReward(Ref<UIEscapeJieSuan> self, TigerResult results);
    // Same name, other job: the overload above takes the stopped reels and pays, while this one
    // takes a single step of a bonus already decided and shows it.
    static KivTask<> ClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step);
    static KivTask<> MulClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step);
    static KivTask<> FlyMerge(Ref<UIEscapeJieSuan> self, bool duplicate, std::string image);
    // Both amounts are doubles so that one signature serves coins and money. A double holds every
    // int32_t exactly, so coin counts lose nothing on the way.
    static KivTask<> ScrollWithEase(Ref<UIEscapeJieSuan> self, TigerRewardType type, double from, double target, float duration);
    static void StopRolling(UIEscapeJieSuan& self);
    // Gives the normal spin back. It leaves adRollCount alone, so a free spin does not change the
    // number of ad spins.
    static void NoneClaimReward(UIEscapeJieSuan& self) { self.hasRoll = false; }
    static bool IsRolling(const UIEscapeJieSuan& self) { return self.rolling; }

    // The clean-up hook for the entity's IDestroy. Being nested, it may use the private helpers of
    // the system.
    class UIEscapeJieSuanDestroySystem final : public DestroySystem<UIEscapeJieSuan> {
    protected:
        void Destroy(UIEscapeJieSuan& self) override;
    };

private:
    static KivTask<> Pages(Ref<UIEscapeJieSuan> self, uint64_t showing);
    static KivTask<> ClaimSteps(Ref<UIEscapeJieSuan> self, TigerBonus bonus);
    // PayOut belongs to the opening and runs before the pages; PayBonus below runs once for a
    // stopped spin and pays only what that spin added.
    static void PayOut(UIEscapeJieSuan& self);
    static void PayBonus(UIEscapeJieSuan& self, const TigerBonus& bonus);
    // The chase window and its enemy card come with the chase views: until then these do nothing.
    static void FadeChaseHud(UIComponent& ui);
    static void HideChaseHud(UIComponent& ui);
    static void ShowEnemyCard(UIEscapeJieSuan& self);
};

// The body is empty because the base gets its work as template arguments. The three functions must
// therefore stay public and keep the signatures the base expects.
class UIEscapeJieSuanEventHandler final
    : public UIWindowEventHandler<UIEscapeJieSuan, UIEscapeJieSuanViewComponent, UIWindowType::Normal, &UIEscapeJieSuanSystem::RegisterUIEvent,
                                  &UIEscapeJieSuanSystem::ShowWindowAsync, &UIEscapeJieSuanSystem::OnHide> {};

// A won chase opens its result.
class WinCityEscapeEventShowUI final : public AEvent<WinCityEscapeEvent> {
protected:
    // The event comes by value, so the coroutine has its own copy after a suspension.
    KivTask<> Run(EntityScene& scene, WinCityEscapeEvent a) override;
};

} // namespace Quarvel
