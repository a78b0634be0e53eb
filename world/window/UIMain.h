#pragma once
// The heads-up display over the idle world: stage label, speed gauge, tap tip and the buttons of
// the boosts, turntable, no-ads, garage, race and quests. The gauge eases to the car's speed every
// frame while the world is shown; a change of the untapped speed flies up as a text.
#include "ads/view/ESNoAdBtn.h"
#include "cars/view/ESGarageBtn.h"
#include "ads/view/ESSideBarAd.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscapeEvents.h"
#include "guides/view/ESQuestBar.h"
#include "guides/view/ESSlewingBtn.h"
#include "merge/view/ESNewPartBtn.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "stages/view/ESSelectStageBtn.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"
#include "world/view/ESProgressSpeed.h"
#include "world/WorldEvents.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class UIMainViewComponent;

class UIMain final : public Entity, public IUpdate {
    KIV_ENTITY(UIMain)
public:
    float preSpeed = 0;
    bool isLoad = false;
    float curSpeed = 0;
    std::vector<Ref<ESNewPartBtn>> esNewPartBtnList; // oldest first

    static constexpr size_t MaxNewPartBtns = 3;

    UIMainViewComponent* View() { return GetComponent<UIMainViewComponent>(); }
};

// The boosts, the no-ads, turntable, race and quest widgets are found as nodes: their views come
// with their own features.
#define UIMainViewComponent_ELEMENTS(X)                                                            \
    X(EG, Platform::RectTransform, EG_StageInfo, "Panel/EG_StageInfo")                             \
    X(E, Platform::TextLabel, E_StageTextText, "Panel/EG_StageInfo/E_StageText")                   \
    X(E, Platform::TextLabel, E_StageNameText, "Panel/EG_StageInfo/E_StageName")                   \
    X(EG, Platform::RectTransform, EG_LeftBar, "Panel/EG_LeftBar")                                 \
    X(N, Platform::Node, ESSideBarAdDoubleMoney, "Panel/EG_LeftBar/ES_SideBarAdDoubleMoney")       \
    X(N, Platform::Node, ESSideBarAdAutoTap, "Panel/EG_LeftBar/ES_SideBarAdAutoTap")               \
    X(EG, Platform::RectTransform, EG_RightBar, "Panel/EG_RightBar")                               \
    X(N, Platform::Node, ESNoAdBtn, "Panel/EG_RightBar/ES_NoAdBtn")                                \
    X(N, Platform::Node, ESSlewingBtn, "Panel/EG_RightBar/ES_SlewingBtn")                          \
    X(EG, Platform::RectTransform, EG_NewPartBar, "Panel/EG_NewPartBar")                           \
    X(ES, ::Quarvel::ESProgressSpeed, ESProgressSpeed, "Panel/ES_ProgressSpeed")                   \
    X(ES, ::Quarvel::ESGarageBtn, ESGarageBtn, "Panel/ES_GarageBtn")                             \
    X(N, Platform::Node, ESSelectStageBtn, "Panel/ES_SelectStageBtn")                              \
    X(EG, Platform::RectTransform, EG_EquipItemGuidePos, "Panel/EG_EquipItemGuidePos")             \
    X(EG, Platform::RectTransform, EG_TapTip, "Panel/EG_TapTip")                                   \
    X(E, Platform::Image, E_TapImageTextImage, "Panel/EG_TapTip/E_TapImageText")                   \
    X(E, Platform::TextLabel, E_TapTipShadowText, "Panel/EG_TapTip/E_TapTipShadow")                \
    X(E, Platform::TextLabel, E_TapTipText, "Panel/EG_TapTip/E_TapTip")                            \
    X(EG, Platform::RectTransform, EG_TapGuidePos, "Panel/EG_TapTip/EG_TapGuidePos")               \
    X(N, Platform::Node, ESQuestBar, "Panel/ES_QuestBar")
class UIMainViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIMainViewComponent)
    KIV_VIEW_ELEMENTS(UIMainViewComponent_ELEMENTS)

public:
    // The foreign widgets, made on their nodes at first use; children of this view.
    Ref<::Quarvel::ESSideBarAd> sideBarAdDoubleMoney;
    Ref<::Quarvel::ESSideBarAd> sideBarAdAutoTap;
    Ref<::Quarvel::ESNoAdBtn> noAdBtn;
    Ref<::Quarvel::ESSlewingBtn> slewingBtn;
    Ref<::Quarvel::ESSelectStageBtn> selectStageBtn;
    Ref<::Quarvel::ESQuestBar> questBar;

    ::Quarvel::ESSideBarAd* SideBarAdDoubleMoney();
    ::Quarvel::ESSideBarAd* SideBarAdAutoTap();
    ::Quarvel::ESNoAdBtn* NoAdBtn();
    ::Quarvel::ESSlewingBtn* SlewingBtn();
    ::Quarvel::ESSelectStageBtn* SelectStageBtn();
    ::Quarvel::ESQuestBar* QuestBar();
};

class UIMainSystem {
public:
    static UIMainViewComponent* View(UIMain& self) { return self.View(); }
    static void RegisterUIEvent(UIMain& self);
    static KivTask<> ShowWindowAsync(Ref<UIMain> self, Entity* context);
    static void Refresh(UIMain& self);
    static void RefreshTapTip(UIMain& self);
    static void RefreshSideBarAd(UIMain& self);
    static void RefreshTurntableBtn(UIMain& self);
    static void RefreshNoAd(UIMain& self);
    // The garage button comes with the workshop screens.
    static void RefreshGarageBtn(UIMain& self);
    static void RefreshQuest(UIMain& self);
    static void RefreshMap(UIMain& self);
    static KivTask<> SideBarAdShowWindowAsync(Ref<UIMain> self);
    static void RefreshSpeed(UIMain& self);
    static KivTask<> CreatSpeedText(Ref<UIMain> self, int32_t value);
    // "+12 km/h", "-3 km/h".
    static std::string SpeedText(int32_t value);
    // Nearest whole number, halves to the even one.
    static int64_t ShownSpeed(float speed);
    // A new-part button in the new-part bar; runs on by itself.
    static void CreateNewPartBtn(UIMain& self, int32_t itemId);
    // At most three new-part buttons: the oldest go.
    static void CheckNewPartCount(UIMain& self);
    // The open main screen of the client scene of `entity`, or null.
    static UIMain* Find(const Entity& entity);

    class UIRestUpdateSystem final : public UpdateSystem<UIMain> {
    protected:
        void Update(UIMain& self) override;
    };
};

class UIMainEventHandler final
    : public UIWindowEventHandler<UIMain, UIMainViewComponent, UIWindowType::Normal,
                                  &UIMainSystem::RegisterUIEvent, &UIMainSystem::ShowWindowAsync> {};

class IdlTapTipTimerStartEventUIMainRefresh final : public AEvent<IdleTapTipTimerStartEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleTapTipTimerStartEvent a) override;
};
class IdleTapTipTimerFinishEventUIMainRefresh final : public AEvent<IdleTapTipTimerFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleTapTipTimerFinishEvent a) override;
};
// The chase entry was offered or withdrawn: the race button's chase dot follows.
class CityEscapeComponentShowEventUIMainRefresh final : public AEvent<CityEscapeComponentShowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, CityEscapeComponentShowEvent a) override;
};

} // namespace Quarvel
