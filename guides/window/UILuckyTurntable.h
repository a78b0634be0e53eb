#pragma once
// The lucky turntable window: the wheel of slices, the free and advert spin buttons and the
// spins left. A spin is drawn, counted and paid as it starts; the turn, the icons and the flicker
// only show it, and after the day's last spin the window pops, shrinks and hides itself.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/view/ESLuckyChooseItem.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class EntityScene;
class TurntableComponent;
class UILuckyTurntableViewComponent;

class UILuckyTurntable final : public Entity {
    KIV_ENTITY(UILuckyTurntable)
public:
    using ViewComponent = UILuckyTurntableViewComponent;

    int32_t curFlickerCount = 0; // highlight toggles of the running flicker
    int32_t rewardAngle = 0;     // whole degrees per slice, set at every show
    bool isRunning = false;      // turning or flickering: no spin, no close
    bool isLocking = false;      // no spin; also until a show has finished
    std::vector<Ref<ESLuckyChooseItem>> list;
    Platform::Vec3 scale{1.2f, 1.2f, 1.2f}; // the closing pop
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
};

#define UILuckyTurntableViewComponent_ELEMENTS(X)                                                                        \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                                                   \
    X(EG, Platform::RectTransform, EG_Content, "EG_Content")                                                             \
    X(E, Platform::Image, E_TitleBgImage, "EG_Content/E_TitleBg")                                                        \
    X(E, Platform::TextLabel, E_TitleText, "EG_Content/E_TitleBg/E_Title")                                               \
    X(E, Platform::TextLabel, E_DescText, "EG_Content/E_TitleBg/E_Desc")                                                 \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "EG_Content/E_TitleBg/ES_TextWithShadow")                       \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "EG_Content/E_TitleBg/ES_CloseBtn")                                         \
    X(EG, Platform::RectTransform, EG_Turntable, "EG_Content/EG_Turntable")                                              \
    X(EG, Platform::RectTransform, EG_TurntableItemList, "EG_Content/EG_Turntable/EG_TurntableItemList")                 \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1") \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1_1, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1_1") \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1_2, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1_2") \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1_3, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1_3") \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1_4, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1_4") \
    X(ES, ::Quarvel::ESLuckyChooseItem, ESLuckyChooseItem1_5, "EG_Content/EG_Turntable/EG_TurntableItemList/ES_LuckyChooseItem1_5") \
    X(E, Platform::Image, E_CenterImage, "EG_Content/EG_Turntable/E_Center")                                             \
    X(E, Platform::Image, E_SlewingBGImage, "EG_Content/EG_Turntable/E_SlewingBG")                                       \
    X(E, Platform::Image, E_HighlightImage, "EG_Content/EG_Turntable/E_Highlight")                                       \
    X(E, Platform::TextLabel, E_CountTextText, "EG_Content/E_CountText")                                                 \
    X(EG, Platform::RectTransform, EG_Guild, "EG_Content/EG_Guild")                                                      \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "EG_Content/ES_GetBtn")                                                         \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_Content/ES_AdGetBtn")
class UILuckyTurntableViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UILuckyTurntableViewComponent)
    KIV_VIEW_ELEMENTS(UILuckyTurntableViewComponent_ELEMENTS)
};

class UILuckyTurntableSystem {
public:
    static UILuckyTurntableViewComponent* View(UILuckyTurntable& self) { return self.GetComponent<UILuckyTurntableViewComponent>(); }
    // The turntable of the window's client scene, or null.
    static TurntableComponent* Turntable(const Entity& self);

    static void RegisterUIEvent(UILuckyTurntable& self);
    // The show step: starts ShowWindow and does not wait for the slices.
    static KivTask<> ShowWindowAsync(Ref<UILuckyTurntable> self, Entity* context);
    static KivTask<> ShowWindow(Ref<UILuckyTurntable> self);
    static KivTask<> Load(Ref<UILuckyTurntable> self);
    // Draws, counts and pays one spin, then turns the wheel to it; true when a spin started.
    // Refused while a spin runs or none is left. Hidden, the window pays without the turn.
    static bool StartTurn(UILuckyTurntable& self);
    // The turn's end: the icons fly for a payout, then the flicker.
    static void OnTurnEnd(UILuckyTurntable& self);
    static KivTask<> Flicker(Ref<UILuckyTurntable> self);
    static void OnStartTurn(UILuckyTurntable& self);
    static void OnAdStartTurn(UILuckyTurntable& self);
    static void RefreshTurnBtnStyle(UILuckyTurntable& self, int32_t dailyTimes);
    static void RefreshTurnBtnDailyTimesText(UILuckyTurntable& self, int32_t dailyTimes);
    static KivTask<> RefreshGuide(Ref<UILuckyTurntable> self);
    static void HideWindow(UILuckyTurntable& self);
    static void Unload(UILuckyTurntable& self);
};

// The advert's reward: a spin for the window while it is shown, else paid at once without a
// turn, so a watched advert pays whatever happened to the window. True when a spin was granted.
bool GrantTurntableAdvertSpin(const Ref<UILuckyTurntable>& window, EntityScene& clientScene);

class UILuckyTurntableEventHandler final
    : public UIWindowEventHandler<UILuckyTurntable, UILuckyTurntableViewComponent, UIWindowType::Normal,
                                  &UILuckyTurntableSystem::RegisterUIEvent, &UILuckyTurntableSystem::ShowWindowAsync> {};

} // namespace Quarvel
