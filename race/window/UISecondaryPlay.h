/*
 * Declares the state, the layout nodes and the functions of the race window as separate types.
 * UISecondaryPlay holds the data, its view component finds the nodes, and UISecondaryPlaySystem
 * works on both through static functions that keep nothing of their own. The event handler passes
 * in the functions for binding input and for showing, and the update system calls Tick for the
 * steps of a frame. Presses, frames and coroutines all meet in the fields of the one entity, so a
 * field changed by one is seen by the others.
 */
#pragma once
// The window the stage race is driven in: the start button revs while held, the five-second
// countdown gives the go, then every tap on Shift shifts the player's car up one gear with the
// quality of the zone the needle is in. In the player's first race it guides the rev-up and pauses
// the race at the first green needle until the first shift.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "cars/Unit.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "stages/SubStage.h"
#include "platform/Asset.h"
#include "platform/AudioSource.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "race/audio/CarAudioController.h"
#include "race/window/SecondaryPlayReadout.h"
#include "tables/TableEnums.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/UIButton.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quarvel {

// Only Handles to these two are held here, so their names are enough; a source that calls into
// them has to include their headers.
class PointerSwing;
class TrackCarController;
// Named ahead because the ViewComponent alias below needs it before the class itself is defined.
class UISecondaryPlayViewComponent;

// IUpdate and IDestroy go with the two nested systems at the end of UISecondaryPlaySystem: one
// runs the frames, the other the clean-up.
class UISecondaryPlay final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(UISecondaryPlay)
public:
    using ViewComponent = UISecondaryPlayViewComponent;

    // A Ref can still name an entity that has been disposed, so code that reads it after a wait
    // has to test IsDisposed first. The same holds for `unit` and `guideFingerView`.
    Ref<SubStage> data;
    float preSpeed = 0;
    Platform::Handle<PointerSwing> tinySpinBehaviour;
    Ref<Unit> unit;
    // Becomes empty while the window is still up, so each use has to test it, even late in the
    // same show.
    Platform::Handle<TrackCarController> player; // none once the player has finished
    Ref<BeginnerGuideFingerView> guideFingerView;
    bool showGuide = false;
    // The order is fixed: 0 is Orange, 1 is Green, 2 is Red, and `circles` follows the same order.
    // Filling one list in another order would pair a ball with the wrong circle.
    std::vector<Platform::Handle<Platform::Sprite>> balls;   // Orange, Green, Red
    std::vector<Platform::Handle<Platform::Sprite>> circles; // Orange, Green, Red
    Platform::Handle<CarAudioController> carAudioController;
    Platform::Handle<Platform::AlphaGroup> panelAlphaGroup;
    bool startTimer = false;
    // An int, while `turnValue` is a float, so dividing the value by this maximum keeps the
    // fraction: 2500 of 10000 gives 0.25. If both were int the share would be 0 until the gauge is
    // full.
    int turnMaxValue = 10000;
    float turnValue = 0;
    float turnReduceMul = 0.2f;
    float turnAddMul = 0.5f;
    bool isDownStart = false;
    float startGuildTime = 0;
    Platform::Handle<Platform::SkeletonGraphic> skeleton;
    Platform::Handle<Platform::AudioSource> countDownSource;
    Platform::Handle<Platform::AudioSource> goSource;
    // Four entries indexed by ShiftType, while `balls` and `circles` hold three in a colour order
    // of their own. An index that fits here need not fit those lists.
    std::array<Platform::Color, 4> colors{}; // by ShiftType
    bool stopTime = false;
    float audioValue = 0.3f;
    bool autoStart = false;
    bool perfectStart = false;

    // Ticks left on the countdown's label (5..1), 0 once it said go, -1 before it starts.
    int countDown = -1;
    // Renewed at each show, so a countdown or praise of an earlier show stops on its own.
    int64_t showSerial = 0;
    bool inertLogged = false;
    // The initialisers here run when the object is constructed, not at a later show. A value that
    // belongs to one show, like this one or `countDown`, has to be set back when the next show
    // begins.
    bool stopped = false; // the first-race pause happened this show
};

// Each row gives a kind, a type, an accessor name and the node's path, which has to match the
// layout exactly, including names in other scripts. EG rows give a RectTransform and ES rows a
// text widget. Two rows may share a path when they take different components of one node, as
// E_StartBtnButton and E_StartBtnUIButton do. Do not put a // comment inside the list: the
// backslashes join the lines first, so it would swallow every row after it.
#define UISecondaryPlayViewComponent_ELEMENTS(X)                                                                         \
    X(EG, Platform::RectTransform, EG_Panel, "Panel")                                                                    \
    X(E, Platform::AlphaGroup, E_PanelAlphaGroup, "Panel")                                                               \
    X(E, Platform::Image, E_DarkGradationImage, "Panel/E_DarkGradation")                                                 \
    X(ES, ::Quarvel::ESTextWithShadow, ES_Ranking, "Panel/ES_Ranking")                                                   \
    X(E, Platform::Slider, E_PlayerSliderSlider, "Panel/E_PlayerSlider")                                                 \
    X(E, Platform::Slider, E_EnemySliderSlider, "Panel/E_EnemySlider")                                                   \
    X(E, Platform::Image, E_DashBoardBgImage, "Panel/EG_DashBoard/E_DashBoardBg")                                        \
    X(EG, Platform::RectTransform, EG_GearRange, "Panel/EG_DashBoard/E_DashBoardBg/EG_GearRange")                        \
    X(E, Platform::Image, E_OrangeRangeImage, "Panel/EG_DashBoard/E_DashBoardBg/EG_GearRange/E_OrangeRange")             \
    X(E, Platform::Image, E_GreenRangeImage, "Panel/EG_DashBoard/E_DashBoardBg/EG_GearRange/E_GreenRange")               \
    X(EG, Platform::RectTransform, EG_Text, "Panel/EG_DashBoard/EG_Text")                                                \
    X(ES, ::Quarvel::ESTextWithShadow, ES_Gear, "Panel/EG_DashBoard/EG_Text/ES_Gear")                                    \
    X(ES, ::Quarvel::ESTextWithShadow, ES_SpeedText, "Panel/EG_DashBoard/EG_Text/ES_SpeedText")                          \
    X(E, Platform::TextLabel, E_KmhText, "Panel/EG_DashBoard/EG_Text/E_Kmh")                                             \
    X(E, Platform::TextLabel, E_KphText, "Panel/EG_DashBoard/EG_Text/E_Kph")                                             \
    X(EG, Platform::RectTransform, EG_TurnText, "Panel/EG_DashBoard/EG_TurnText")                                        \
    X(ES, ::Quarvel::ESTextWithShadow, ES_TurnText, "Panel/EG_DashBoard/EG_TurnText/ES_TurnText")                        \
    X(EG, Platform::RectTransform, EG_Cirrcle, "Panel/EG_DashBoard/EG_Cirrcle")                                          \
    X(E, Platform::Image, E_CirrcleImage, "Panel/EG_DashBoard/EG_Cirrcle/E_Cirrcle")                                     \
    X(EG, Platform::RectTransform, EG_Tip, "Panel/EG_DashBoard/EG_Tip")                                                  \
    X(E, Platform::Image, E_OrangeImage, "Panel/EG_DashBoard/EG_Tip/E_Orange")                                           \
    X(E, Platform::Image, E_GreenImage, "Panel/EG_DashBoard/EG_Tip/E_Green")                                             \
    X(E, Platform::Image, E_RedImage, "Panel/EG_DashBoard/EG_Tip/E_Red")                                                 \
    X(E, Platform::Image, E_ProgressBarBgImage, "Panel/EG_DashBoard/EG_PointerProgress/E_ProgressBarBg")                 \
    X(E, Platform::Image, E_ProgressBarImage, "Panel/EG_DashBoard/EG_PointerProgress/E_ProgressBar")                     \
    X(E, Platform::Image, E_PointerImage, "Panel/EG_DashBoard/E_Pointer")                                                \
    X(E, Platform::Image, E_GearBgImage, "Panel/EG_DashBoard/EG_GearNumber/E_GearBg")                                    \
    X(E, Platform::Image, E_Gear1Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear1")                                      \
    X(E, Platform::Image, E_Gear2Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear2")                                      \
    X(E, Platform::Image, E_Gear3Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear3")                                      \
    X(E, Platform::Image, E_Gear4Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear4")                                      \
    X(E, Platform::Image, E_Gear5Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear5")                                      \
    X(E, Platform::Image, E_Gear6Image, "Panel/EG_DashBoard/EG_GearNumber/E_Gear6")                                      \
    X(EG, Platform::RectTransform, EG_Start, "Panel/EG_Start")                                                           \
    X(E, Platform::Button, E_StartBtnButton, "Panel/EG_Start/E_StartBtn")                                                \
    X(E, ::Quarvel::UIButton, E_StartBtnUIButton, "Panel/EG_Start/E_StartBtn")                                           \
    X(ES, ::Quarvel::ESTextWithShadow, ES_AutoStart, "Panel/EG_Start/E_StartBtn/ES_AutoStart")                           \
    X(EG, Platform::RectTransform, EG_StartGuild, "Panel/EG_Start/E_StartBtn/EG_StartGuild")                             \
    X(EG, Platform::RectTransform, EG_Shift, "Panel/EG_Shift")                                                           \
    X(E, Platform::Button, E_ShiftGearsBtnButton, "Panel/EG_Shift/E_ShiftGearsBtn")                                      \
    X(E, Platform::Image, E_AbleShiftButtonImage, "Panel/EG_Shift/E_ShiftGearsBtn/E_ShiftButton/E_AbleShiftButton")      \
    X(E, Platform::Image, E_OutBgImage, "Panel/EG_Shift/E_ShiftGearsBtn/E_OutBg")                                        \
    X(E, Platform::Image, E_LineImage, "Panel/EG_Shift/E_ShiftGearsBtn/E_Line")                                          \
    X(EG, Platform::RectTransform, EG_Driving, "Panel/EG_Driving")                                                       \
    X(E, Platform::Image, E_PedalImage, "Panel/EG_Driving/E_Pedal")                                                      \
    X(E, Platform::Image, E_FootImage, "Panel/EG_Driving/E_Foot")                                                        \
    X(EG, Platform::RectTransform, EG_SignLight, "Panel/EG_SignLight")                                                   \
    X(E, Platform::TextLabel, E_CountDownTextText, "Panel/EG_SignLight/E_CountDownText")                                 \
    X(EG, Platform::RectTransform, EG_Win, "Panel/EG_Win")                                                               \
    X(EG, Platform::RectTransform, EG_WinText, "Panel/EG_WinText")                                                       \
    X(E, Platform::Image, E_LightImage, "Panel/EG_WinText/E_Light")                                                      \
    X(EG, Platform::RectTransform, EG_LoseText, "Panel/EG_LoseText")                                                     \
    X(E, Platform::TextLabel, E_PerfectText, "Panel/E_Perfect")                                                          \
    X(E, Platform::TextLabel, E_GoodText, "Panel/E_Good")                                                                \
    X(E, Platform::AudioSource, E_CountDown321Source, "Panel/倒计时音效/EG_CountDown321")                                \
    X(E, Platform::AudioSource, E_CountDownGoSource, "Panel/倒计时音效/EG_CountDownGo")                                  \
    X(EG, Platform::RectTransform, EG_StartGuildContent, "Panel/EG_StartGuildContent")                                   \
    X(E, Platform::TextLabel, E_TextSpeedUpText, "Panel/EG_StartGuildContent/E_TextSpeedUp")                             \
    X(E, Platform::TextLabel, E_TextGreatText, "Panel/EG_StartGuildContent/E_TextGreat")                                 \
    X(E, Platform::TextLabel, E_TextPerfectText, "Panel/EG_StartGuildContent/E_TextPerfect")                             \
    X(EG, Platform::RectTransform, EG_Guild, "Panel/EG_Guild")                                                           \
    X(E, Platform::Image, E_UnmaskedPanelImage, "Panel/EG_Guild/E_UnmaskedPanel")                                        \
    X(EG, Platform::RectTransform, EG_StartFlag, "EG_StartFlag")                                                         \
    X(E, ::Quarvel::CarAudioController, E_CarAudioController, "车变化音效")
// The table above is the single list of nodes: a new element needs a row there and no further
// member here. An accessor can come back null, so its result is tested before use.
class UISecondaryPlayViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UISecondaryPlayViewComponent)
    KIV_VIEW_ELEMENTS(UISecondaryPlayViewComponent_ELEMENTS)
};

// Plain functions take the window by reference, while the coroutines ShowWindowAsync, StartTime
// and ShowText take a Ref. A coroutine goes on after its caller has returned, and a Ref lets it
// find out that the window was disposed meanwhile.
class UISecondaryPlaySystem {
public:
    // In milliseconds, so five ticks make a countdown of 5000 ms.
    static constexpr int64_t TickMs = 1000;
    // Tied to `countDown`, whose label runs 5, 4, 3, 2, 1 and then 0 for go; another number here
    // changes the range that field can take.
    static constexpr int Ticks = 5;
    static constexpr float StartGuildDelay = 2; // s until the start finger comes back after a press
    // In seconds, like StartGuildDelay and unlike TickMs. A millisecond wait such as
    // UIUtil::WaitUnscaled would need 3000, not 3.
    static constexpr float FadeSeconds = 3;
    static constexpr const char* GuideTextKey = "SecondaryPlay/Guide";

    // Null when the window has no view component, so callers test the result before they ask it
    // for a node.
    static UISecondaryPlayViewComponent* View(UISecondaryPlay& self) { return self.GetComponent<UISecondaryPlayViewComponent>(); }
    // Its address is a template argument of the event handler below, as is that of
    // ShowWindowAsync, so a change to either signature has to fit what the handler expects.
    static void RegisterUIEvent(UISecondaryPlay& self);
    static KivTask<> ShowWindowAsync(Ref<UISecondaryPlay> self, Ref<Entity> context);

    static void SetAlpha(UISecondaryPlay& self, float alpha);
    static void TimeTaps(UISecondaryPlay& self, bool on);
    // Reads only the entity's own field, so it can be asked without a view.
    static bool PerfectStart(const UISecondaryPlay& self) { return self.perfectStart; }
    static void OnStartDown(UISecondaryPlay& self);
    static void OnStartUp(UISecondaryPlay& self);

    static void OnGear(UISecondaryPlay& self);
    static void OnStart(UISecondaryPlay& self);
    // Nothing here cancels a running countdown from outside. It has to compare the `showSerial` it
    // started with after a wait, or the countdown of an earlier show would go on writing to the
    // label of the new one.
    static KivTask<> StartTime(Ref<UISecondaryPlay> self);
    // Takes the window as const, as GetSpeedShiftGearType does, so asking for the zone changes
    // nothing and can be repeated within a frame.
    static ShiftType GetStartShiftType(const UISecondaryPlay& self);
    static ShiftType GetSpeedShiftGearType(const UISecondaryPlay& self);
    static void RefreshGearRange(UISecondaryPlay& self);
    static void PlayShiftAnim(UISecondaryPlay& self, ShiftType zone);
    // The zone is passed by value, so the praise stays that of the tap even though the needle
    // moves on while the text is showing.
    static KivTask<> ShowText(Ref<UISecondaryPlay> self, ShiftType zone);
    // Takes no window, so it cannot read or change the state of this one.
    static void GearShiftFOVEffect();
    static void RefreshBtn(UISecondaryPlay& self);
    static void RefreshTimer(UISecondaryPlay& self);

    // One frame of the window, in its order; nothing without a race shown or while paused.
    static void Tick(UISecondaryPlay& self);
    static void RefreshRanking(UISecondaryPlay& self);
    static void RefreshSpeedText(UISecondaryPlay& self);
    static void RefreshProgress(UISecondaryPlay& self);
    static void RefreshRacing(UISecondaryPlay& self);
    static void RefreshStartGauge(UISecondaryPlay& self);

    // The first-race guide (UISecondaryPlayGuide.cpp).
    static bool HasGear(const UISecondaryPlay& self);
    static void RefreshStartHints(UISecondaryPlay& self);
    static void RefreshStartFinger(UISecondaryPlay& self);
    static void RefreshShiftGuide(UISecondaryPlay& self);
    // Pairs with Continue. Tick does nothing while paused, so the way out cannot come from a frame
    // step; it has to come from input, such as the tap that shifts.
    static void Stop(UISecondaryPlay& self);
    static void Continue(UISecondaryPlay& self);
    // Not the same function as ShowGuide, though one letter apart. Both take the same argument, so
    // a mix-up would compile without a word.
    static void ShowGuild(UISecondaryPlay& self);
    static void ShowGuide(UISecondaryPlay& self);
    static void HideGuide(UISecondaryPlay& self);

    class UISecondaryPlayUpdateSystem final : public UpdateSystem<UISecondaryPlay> {
    protected:
        // Holds no logic of its own, so a frame can also be run by calling Tick directly.
        void Update(UISecondaryPlay& self) override { Tick(self); }
    };
    // Tied to the end of the entity and not to a hide, so anything that must be undone each time
    // the window closes does not belong here.
    class UISecondaryPlayDestroySystem final : public DestroySystem<UISecondaryPlay> {
    protected:
        void Destroy(UISecondaryPlay& self) override;
    };
};

// Passes only the bind and show functions; UIRankEventHandler also passes one for hiding. A hide
// of this window therefore has no function of UISecondaryPlaySystem attached through the template.
class UISecondaryPlayEventHandler final
    : public UIWindowEventHandler<UISecondaryPlay, UISecondaryPlayViewComponent, UIWindowType::Normal,
                                  &UISecondaryPlaySystem::RegisterUIEvent, &UISecondaryPlaySystem::ShowWindowAsync> {
public:
    // The player times each tap: the terminal runs no frames between typed lines.
    void OnInitWindowData(UIWindow& window) override {
        // The override does not call the base version, so it sets the type itself. It has to stay
        // equal to the type in the template arguments above.
        window.WindowType = UIWindowType::Normal;
        // Set for this window alone; UIRankEventHandler has no such override and keeps the
        // default, since its chests and rows move on without input.
        window.timeRunsOnlyWithCommands = true;
    }
};

} // namespace Quarvel
