#include "ui/RegisterUI.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/AssetCatalogComponent.h"
#include "ui/AudioFader.h"
#include "ui/AudioPlayerViewComponent.h"
#include "ui/AudioViewComponent.h"
#include "ui/BehaviourPoolObject.h"
#include "ui/DeviceControl.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputControl.h"
#include "ui/InputViewComponent.h"
#include "ui/GirdScrollView.h"
#include "ui/GridLayoutControl.h"
#include "ui/LoopMenuControl.h"
#include "ui/LoopVerticalScrollView.h"
#include "ui/ManagedAsset.h"
#include "ui/ESAdGetBtn.h"
#include "ui/ESDiscountDoubleText.h"
#include "ui/ESGetGrayBtn.h"
#include "ui/ESNoThanksBtn.h"
#include "ui/ESGemBtn.h"
#include "ui/ESGemGrayBtn.h"
#include "ui/ESGetBtn.h"
#include "ui/ESMoneyBar.h"
#include "ui/ESMoneyBtn.h"
#include "ui/ESMoneyGrayBtn.h"
#include "ui/ESTextWithShadow.h"
#include "ui/ESBottomTab.h"
#include "ui/ESCloseBtn.h"
#include "ui/ESHasUnlock.h"
#include "ui/ESProgress.h"
#include "ui/ESProgressBar.h"
#include "ui/ESProgressMainRewardWanted.h"
#include "ui/ESRewardGrid.h"
#include "ui/ESSelectBtn.h"
#include "ui/ESStandings.h"
#include "ui/ESStats.h"
#include "ui/ESSwitchBtn.h"
#include "ui/ESTabsToggle.h"
#include "ui/ESTimeText.h"
#include "ui/UIViewAttribute.h"
#include "ui/PhysicsViewComponent.h"
#include "ui/ParticleViewComponent.h"
#include "ui/ResourcesComponent.h"
#include "ui/ResourcesReferenceContainer.h"
#include "ui/SceneObjectComponent.h"
#include "ui/SceneObjectLoadComponent.h"
#include "ui/SceneObjectPoolContainer.h"
#include "ui/SceneObjectRefContainer.h"
#include "ui/SceneObjectRefPool.h"
#include "ui/TerminalFrontEnd.h"
#include "ui/TerminalStatus.h"
#include "ui/DragDropComponent.h"
#include "ui/DragDropWatcherComponent.h"
#include "ui/Draggable.h"
#include "ui/DraggableComponent.h"
#include "ui/Droppable.h"
#include "ui/DroppableComponent.h"
#include "ui/UIButton.h"
#include "ui/UIComponent.h"
#include "ui/UIScaleToFitParent.h"
#include "ui/WidgetLevelUpProgressImage.h"
#include "ui/WidgetShow3DViewComponent.h"
#include "ui/WrapCanvas.h"
#include "ui/UIWindow.h"
#include "ui/ShowCityEscapeEventPlayBGM.h"
#include "ui/ShowRaceEventPlayBGM.h"
#include "ui/ShowWorldEventPlayBGM.h"
#include "ui/ShowWorkShopEventPlayBGM.h"
#include "ui/ShowStageEventPlayBGM.h"
#include "ui/SkeletonViewComponent.h"
#include "ui/VibrationViewComponent.h"
#include "ui/ESBottomSheet.h"
#include "ui/ESDiamondBar.h"
#include "ui/ESGoBack.h"
#include "ui/ESSettingBtn.h"
#include "ui/ESSwitchLanguageItem.h"
#include "ui/UICurrencyBar.h"
#include "ui/UIGameLoading.h"
#include "ui/UILoading.h"
#include "ui/UINoSpace.h"
#include "ui/UISetting.h"
#include "ui/UISwitchLanguage.h"
#include "ui/UITemplateValidator.h"
#include "blocks/NumericType.h"
#include "world/PointerSwing.h"

#include <string>

namespace Quarvel {

namespace {

template <class Logic, class View, class Handler>
void RegisterWindow(TypeRegistry& r, const char* key) {
    r.Entity<Logic>();
    RegisterWindowView<View>(r, key);
    r.Attribute<AUIEventAttribute, Handler>(Logic::StaticType(), std::string(key));
}

// The loading, settings, language and no-space windows and the currency bar.
void RegisterGenericWindows(TypeRegistry& r) {
    RegisterWindow<UILoading, UILoadingViewComponent, UILoadingEventHandler>(r, "UI_Loading");
    RegisterWindow<UIGameLoading, UIGameLoadingViewComponent, UIGameLoadingEventHandler>(r, "UI_GameLoading");
    RegisterWindow<UISetting, UISettingViewComponent, UISettingEventHandler>(r, "UI_Setting");
    RegisterWindow<UISwitchLanguage, UISwitchLanguageViewComponent, UISwitchLanguageEventHandler>(r, "UI_SwitchLanguage");
    RegisterWindow<UINoSpace, UINoSpaceViewComponent, UINoSpaceEventHandler>(r, "UI_NoSpace");
    RegisterWindow<UICurrencyBar, UICurrencyBarViewComponent, UICurrencyBarEventHandler>(r, "UI_CurrencyBar");
    r.Event<MoneyRefreshEventUICurrencyBarRefresh>();
    r.Attribute<NumericWatcherAttribute, NumericWatcherCurrencyBarGemViewRefresh>(NumericType::Gem);
    r.Event<ActiveChapterComponentEventUICurrencyRefresh>();
    r.Event<PetrolChangeEventUICurrencyRefresh>();
}

} // namespace

void RegisterUI(TypeRegistry& r) {
    r.Entity<ResourcesComponent>();
    r.Entity<AssetCatalogComponent>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentAwakeSystem>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentDestroySystem>();
    r.Entity<SceneObjectPoolContainer>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerAwakeSystem>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerDestroySystem>();
    r.Entity<SceneObjectComponent>();
    r.System<SceneObjectComponentSystem::SceneObjectComponentDestroySystem>();
    r.Entity<SceneObjectLoadComponent>();
    r.System<SceneObjectLoadComponentSystem::SceneObjectLoadComponentDestroySystem>();
    r.Entity<SceneObjectUnloadComponent>();
    r.System<SceneObjectUnloadComponentSystem::SceneObjectUnloadComponentDestroySystem>();
    r.Entity<UIComponent>();
    r.System<UIComponentSystem::UIComponentAwakeSystem>();
    r.System<UIComponentSystem::UIComponentDestroySystem>();
    r.Entity<UIWindow>();
    r.Entity<WrapCanvas>();
    r.System<WrapCanvasSystem::WrapCanvasAwakeSystem>();
    r.System<WrapCanvasSystem::WrapCanvasDestroySystem>();
    r.Entity<CanvasViewComponent>();
    r.Entity<WidgetShow3DViewComponent>();
    r.Entity<DragDropComponent>();
    r.System<DragDropComponentSystem::DragDropComponentAwakeSystem>();
    r.System<DragDropComponentSystem::DragDropComponentDestroySystem>();
    r.Entity<DragDropWatcherComponent>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentAwakeSystem>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentLoadSystem>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentDestroySystem>();
    r.Event<DragDropEventNotifyWatcher>();
    r.Entity<DraggableComponent>();
    r.System<DraggableComponentSystem::DraggableComponentDestroySystem>();
    r.Entity<DroppableComponent>();
    r.System<DroppableComponentSystem::DroppableComponentDestroySystem>();
    r.Entity<AudioViewComponent>();
    r.System<AudioViewComponentSystem::AudioViewComponentAwakeSystem>();
    r.Entity<AudioPlayerViewComponent>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentAwakeSystem>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentDestroySystem>();
    r.Event<ShowWorldEventPlayBGM>();
    r.Event<ShowWorkShopEventPlayBGM>();
    r.Event<ShowRaceEventPlayBGM>();
    r.Event<ShowStageEventPlayBGM>();
    r.Event<ShowCityEscapeEventPlayBGM>();
    r.Entity<DeviceViewComponent>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentAwakeSystem>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentDestroySystem>();
    r.Entity<InputViewComponent>();
    r.System<InputViewComponentSystem::InputViewComponentAwakeSystem>();
    r.Entity<VibrationViewComponent>();
    // The header of the terminal's screen.
    TerminalStatus::AddCurrencies();
    r.Event<ShowWindowEventTerminalShow>();
    r.Event<HideWindowEventTerminalShow>();
    r.Entity<PhysicsViewComponent>();
    r.System<PhysicsViewComponentSystem::PhysicsViewComponentAwakeSystem>();
    r.Entity<SkeletonViewComponent>();
    r.Entity<WidgetLevelUpProgressImage>();
    r.System<WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageAwakeSystem>();
    r.System<WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageDestroySystem>();
    r.Entity<ParticleViewComponent>();
    RegisterWidgetView<ESTextWithShadow, ESTextWithShadowViewComponent>(r);
    RegisterWidgetView<ESMoneyBtn, ESMoneyBtnViewComponent>(r);
    RegisterWidgetView<ESMoneyGrayBtn, ESMoneyGrayBtnViewComponent>(r);
    RegisterWidgetView<ESGemBtn, ESGemBtnViewComponent>(r);
    RegisterWidgetView<ESGemGrayBtn, ESGemGrayBtnViewComponent>(r);
    RegisterWidgetView<ESGetBtn, ESGetBtnViewComponent>(r);
    RegisterWidgetView<ESAdGetBtn, ESAdGetBtnViewComponent>(r);
    RegisterWidgetView<ESGetGrayBtn, ESGetGrayBtnViewComponent>(r);
    RegisterWidgetView<ESNoThanksBtn, ESNoThanksBtnViewComponent>(r);
    RegisterWidgetView<ESDiscountDoubleText, ESDiscountDoubleTextViewComponent>(r);
    RegisterWidgetView<ESMoneyBar, ESMoneyBarViewComponent>(r);
    RegisterWidgetView<ESBottomTab, ESBottomTabViewComponent>(r);
    RegisterWidgetView<ESCloseBtn, ESCloseBtnViewComponent>(r);
    RegisterWidgetView<ESTabsToggle, ESTabsToggleViewComponent>(r);
    RegisterWidgetView<ESSelectBtn, ESSelectBtnViewComponent>(r);
    RegisterWidgetView<ESSwitchBtn, ESSwitchBtnViewComponent>(r);
    RegisterWidgetView<ESProgressBar, ESProgressBarViewComponent>(r);
    RegisterWidgetView<ESRewardGrid, ESRewardGridViewComponent>(r, "ui/objects/ES_RewardGrid");
    r.System<ESRewardGridSystem::ESRewardGridDestroySystem>();
    RegisterWidgetView<ESTimeText, ESTimeTextViewComponent>(r);
    RegisterWidgetView<ESProgress, ESProgressViewComponent>(r);
    RegisterWidgetView<ESProgressMainRewardWanted, ESProgressMainRewardWantedViewComponent>(r);
    RegisterWidgetView<ESStats, ESStatsViewComponent>(r);
    RegisterWidgetView<ESHasUnlock, ESHasUnlockViewComponent>(r);
    RegisterWidgetView<ESStandings, ESStandingsViewComponent>(r);
    RegisterWidgetView<ESDiamondBar, ESDiamondBarViewComponent>(r);
    RegisterWidgetView<ESSettingBtn, ESSettingBtnViewComponent>(r);
    RegisterWidgetView<ESSwitchLanguageItem, ESSwitchLanguageItemViewComponent>(r);
    RegisterWidgetView<ESGoBack, ESGoBackViewComponent>(r);
    RegisterWidgetView<ESBottomSheet, ESBottomSheetViewComponent>(r);
    RegisterGenericWindows(r);
}

void RegisterUIComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ResourcesReferenceContainer>("ResourcesReferenceContainer");
    registry.Register<ManagedAsset>("ManagedAsset").Field("IsFromAssetCatalog", &ManagedAsset::IsFromAssetCatalog);
    registry.Register<BehaviourPoolObject>("BehaviourPoolObject").Field("Key", &BehaviourPoolObject::Key).Field("IsPooled", &BehaviourPoolObject::IsPooled);
    registry.Register<SceneObjectRefContainer>("SceneObjectRefContainer").Field("keys", &SceneObjectRefContainer::keys);
    registry.Register<SceneObjectRefPool>("SceneObjectRefPool").Field("keys", &SceneObjectRefPool::keys);
    registry.Register<Draggable>("Draggable").Field("dragAble", &Draggable::dragAble).Field("graphic", &Draggable::graphic);
    registry.Register<Droppable>("Droppable");
    registry.Register<OverlapMeant>("OverlapMeant");
    registry.Register<UIButton>("UIButton")
        .Field("enableLongPress", &UIButton::enableLongPress)
        .Field("longPressTime", &UIButton::longPressTime)
        .Field("longPressActionTime", &UIButton::longPressActionTime);
    registry.Register<PointerSwing>("PointerSwing");
    registry.Register<UIScaleToFitParent>("UIScaleToFitParent")
        .Field("fitScale", &UIScaleToFitParent::fitScale)
        .Field("width", &UIScaleToFitParent::width)
        .Field("height", &UIScaleToFitParent::height)
        .Field("fitPosY", &UIScaleToFitParent::fitPosY)
        .Field("posY", &UIScaleToFitParent::posY)
        .Field("fitBottom", &UIScaleToFitParent::fitBottom)
        .Field("bottom", &UIScaleToFitParent::bottom)
        .Field("referenceScale", &UIScaleToFitParent::referenceScale);
    registry.Register<DeviceControl>("DeviceControl");
    registry.Register<InputControl>("InputControl");
    registry.Register<AudioFader>("AudioFader")
        .Field("fadeSpeed", &AudioFader::fadeSpeed)
        .Field("maxVolume", &AudioFader::maxVolume)
        .Field("interFade", &AudioFader::interFade);
    LoopVerticalScrollView::Register(registry);
    GirdScrollView::Register(registry);
    LoopMenuControl::Register(registry);
    GridLayoutControl::Register(registry);
}

} // namespace Quarvel
