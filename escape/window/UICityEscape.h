#pragma once
// The chase's in-race window: start light and countdown, live places, tips for cars off the
// screen, score popups with the running total, speed gauge with the engine sound, curve and final
// warnings, police light, the speed-up button and the first-chase steering guide.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscape.h"
#include "escape/ScoreType.h"
#include "cars/Unit.h"
#include "core/WeakRef.h"
#include "escape/view/ESEscapeSpeedUpBtn.h"
#include "escape/view/EscapeCarAudioController.h"
#include "escape/window/ESEscapeRank.h"
#include "escape/window/ESEscapeTip.h"
#include "escape/window/ESScoreTip.h"
#include "platform/AudioSource.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/SkeletalView.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quarvel {

class CityEscapeManager;
class UICityEscapeViewComponent;

class UICityEscape final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(UICityEscape)

public:
    using ViewComponent = UICityEscapeViewComponent;

    Ref<CityEscape> data;
    Platform::Handle<CityEscapeManager> cityEscapeManager;
    Platform::Handle<EscapeCarAudioController> carAudioController;
    std::shared_ptr<KivCancellationToken> CancellationToken; // curve and final tips
    std::shared_ptr<KivCancellationToken> totalScoreToken;
    bool isShow = false;
    bool startTimer = false;
    bool hasShowFinalTip = false;
    float preSpeed = 0;
    std::string speedText; // the gauge's text, kept so that a frame allocates nothing
    // Rows in the order they came (the player's first); Ranks the same rows by place, re-sorted
    // in place every frame.
    std::vector<Ref<ESEscapeRank>> items;
    std::vector<ESEscapeRank*> Ranks;
    // The tip of each car that has one, in the order they came; tipList by distance every frame.
    std::vector<std::pair<WeakRef<Unit>, Ref<ESEscapeTip>>> tips;
    std::vector<ESEscapeTip*> tipList;
    std::deque<Ref<ESScoreTip>> scoreTipQueue; // oldest first
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
    Platform::Handle<Platform::AudioSource> countDownSource;
    Platform::Handle<Platform::AudioSource> goSource;
    Platform::Handle<Platform::AudioSource> crowdSource;
    // What the countdown shows: 5 to 1, 0 from the go, -1 before it starts.
    int countDown = -1;
    // Counts shows and hides: a load that ends after its show is over gives its object back.
    int64_t showSerial = 0;
};

#define UICityEscapeViewComponent_ELEMENTS(X)                                              \
    X(E, Platform::AlphaGroup, E_PanelAlphaGroup, "Panel")                                \
    X(E, Platform::TextLabel, E_SpeedText, "Panel/EG_Speed/E_Speed")                      \
    X(E, Platform::Image, E_SpeedBarImage, "Panel/EG_Speed/E_SpeedBar")                   \
    X(N, Platform::Node, EG_Other, "Panel/EG_Other")                                       \
    X(ES, ::Quarvel::ESEscapeSpeedUpBtn, ES_EscapeSpeedUpBtn, "Panel/EG_Other/ES_EscapeSpeedUpBtn") \
    X(N, Platform::Node, EG_ScoreTip, "Panel/EG_Other/EG_ScoreTip")                        \
    X(N, Platform::Node, EG_Rank, "Panel/EG_Other/EG_Rank")                                \
    X(N, Platform::Node, EG_Tips, "Panel/EG_Other/EG_Tips")                                \
    X(N, Platform::Node, E_LeftCurveTip, "Panel/EG_Other/E_LeftCurveTip")                  \
    X(N, Platform::Node, E_RightCurveTip, "Panel/EG_Other/E_RightCurveTip")                \
    X(N, Platform::Node, E_FinalTip, "Panel/EG_Other/E_FinalTip")                          \
    X(E, Platform::TextLabel, E_FinalText, "Panel/EG_Other/E_FinalTip/E_FinalText")        \
    X(E, Platform::TextLabel, E_TotalScoreText, "Panel/EG_Other/E_TotalScore")             \
    X(N, Platform::Node, EG_Guide, "Panel/TrackHndle/EG_Guide")                            \
    X(N, Platform::Node, ES_TrackHandle, "Panel/TrackHndle/ES_TrackHandle")                \
    X(N, Platform::Node, E_ShouZhi, "Panel/TrackHndle/E_ShouZhi")                          \
    X(N, Platform::Node, EG_Light, "Panel/EG_Light")                                       \
    X(N, Platform::Node, EG_SignLight, "Panel/EG_SignLight")                               \
    X(E, Platform::SkeletonGraphic, E_SignLightSkeleton, "Panel/EG_SignLight")             \
    X(E, Platform::AudioSource, E_CountDown321Source, "Panel/倒计时音效/EG_CountDown321")  \
    X(E, Platform::AudioSource, E_CountDownGoSource, "Panel/倒计时音效/EG_CountDownGo")    \
    X(E, Platform::AudioSource, E_CrowdSource, "Panel/倒计时音效/EG_Crowd")                \
    X(E, ::Quarvel::EscapeCarAudioController, E_CarAudioController, "车变化音效")
class UICityEscapeViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UICityEscapeViewComponent)
    KIV_VIEW_ELEMENTS(UICityEscapeViewComponent_ELEMENTS)
};

class UICityEscapeSystem {
public:
    static UICityEscapeViewComponent* View(UICityEscape& self) { return self.GetComponent<UICityEscapeViewComponent>(); }
    // The window of the client scene's windows, or null while it is not open.
    static UICityEscape* Find(const Entity& anyEntity);

    static void RegisterUIEvent(UICityEscape& self);
    static KivTask<> ShowWindowAsync(UICityEscape& self, Entity* contextData);
    static void InitUI(UICityEscape& self);
    // The countdown: five beeps a second apart, then the cars start; once a show.
    static KivTask<> StartTime(Ref<UICityEscape> self);
    // The player's row, then a row and a tip for each rival in matching order.
    static KivTask<> Load(Ref<UICityEscape> self, int64_t serial);
    // The rows by covered distance, leader first (a tie keeps the order they came in); sorted in
    // place, so a frame allocates nothing.
    static void UpdateRank(UICityEscape& self);
    // The nearest car's tip draws on top.
    static void UpdateTips(UICityEscape& self);
    // A score of the player's car: its popup and the running total.
    static void ShowScoreTip(UICityEscape& self, int type, int64_t score);
    static KivTask<> LoadScoreTip(Ref<UICityEscape> self, std::string key, int64_t score);
    // Every open popup starts leaving.
    static void TryMoveTip(UICityEscape& self);
    // The oldest popup leaves.
    static KivTask<> FadeScoreTip(Ref<UICityEscape> self);
    // The tip of a car off the screen; a car that has one gets no second.
    static KivTask<> LoadTip(Ref<UICityEscape> self, Ref<Unit> unit, int index, bool showName);
    static void DisposeTip(UICityEscape& self, Unit& unit);
    static ESEscapeTip* TipOf(const UICityEscape& self, const Unit& unit);
    static void RefreshSpeed(UICityEscape& self);
    static void ShowLight(UICityEscape& self);
    // The warning on the curve's own side for two seconds; it shows only, the curve does not wait.
    static KivTask<> ShowCurveTip(Ref<UICityEscape> self, bool isRightCurve);
    // The final stretch note, once a run.
    static KivTask<> ShowFinalTip(Ref<UICityEscape> self);
    static void FinishGuide(UICityEscape& self);
    // A score of the player's car: the total counts up from what it shows to the car's total,
    // which the car keeps; the newest score's count wins and fades the total out later.
    static KivTask<> TotalScoreAnim(Ref<UICityEscape> self);
    static constexpr float CountSeconds = 0.8f;
    static constexpr int64_t TotalShownMs = 5000;
    static void Finish(UICityEscape& self);
    // The whole window fades to the alpha over three seconds (under the result window).
    static void SetAlpha(UICityEscape& self, float alpha);
    static constexpr float FadeSeconds = 3;
    static void Cancel(UICityEscape& self);
    // The rows, tips and popups of this show go, their objects back to the pool.
    static void DisposeShown(UICityEscape& self);

    static constexpr int CountdownSeconds = 5;
    static constexpr int GuideAtSecond = 2;
    static constexpr int64_t TipMs = 2000;

    // The popup's description key of a score type; empty for an unknown type.
    static const char* ScoreTipKey(int type);
    // The speed gauge: the eased speed to the nearest whole number, a tie to the even one; into
    // `out`, whose room is kept.
    static void SpeedText(float preSpeed, std::string& out);
    // The final stretch note: "100m", "87.5m".
    static std::string FinalTipText(float distance);

    class UICityEscapeUpdateSystem final : public UpdateSystem<UICityEscape> {
    protected:
        void Update(UICityEscape& self) override;
    };
    class UICityEscapeDestroySystem final : public DestroySystem<UICityEscape> {
    protected:
        void Destroy(UICityEscape& self) override;
    };
};

class UICityEscapeEventHandler final
    : public UIWindowEventHandler<UICityEscape, UICityEscapeViewComponent, UIWindowType::Normal, &UICityEscapeSystem::RegisterUIEvent,
                                  &UICityEscapeSystem::ShowWindowAsync, &UICityEscapeSystem::Cancel> {};

} // namespace Quarvel
