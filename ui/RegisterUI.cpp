#include "ui/RegisterUI.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/media/AudioFader.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/DeviceControl.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputControl.h"
#include "ui/InputViewComponent.h"
#include "ui/scroll/GirdScrollView.h"
#include "ui/scroll/GridLayoutControl.h"
#include "ui/scroll/LoopMenuControl.h"
#include "ui/scroll/LoopVerticalScrollView.h"
#include "ui/assets/ManagedAsset.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESDiscountDoubleText.h"
#include "ui/widget/ESGetGrayBtn.h"
#include "ui/widget/ESNoThanksBtn.h"
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESMoneyBar.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESHasUnlock.h"
#include "ui/widget/ESProgress.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/widget/ESProgressMainRewardWanted.h"
#include "ui/widget/ESRewardGrid.h"
#include "ui/widget/ESSelectBtn.h"
#include "ui/widget/ESStandings.h"
#include "ui/widget/ESStats.h"
#include "ui/widget/ESSwitchBtn.h"
#include "ui/widget/ESTabsToggle.h"
#include "ui/widget/ESTimeText.h"
#include "ui/window/UIViewAttribute.h"
#include "ui/PhysicsViewComponent.h"
#include "ui/media/ParticleViewComponent.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/assets/SceneObjectLoadComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/assets/SceneObjectRefContainer.h"
#include "ui/assets/SceneObjectRefPool.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/Droppable.h"
#include "ui/window/DroppableComponent.h"
#include "ui/widget/UIButton.h"
#include "ui/window/UIComponent.h"
#include "ui/UIScaleToFitParent.h"
#include "ui/widget/WidgetLevelUpProgressImage.h"
#include "ui/widget/WidgetShow3DViewComponent.h"
#include "ui/window/WrapCanvas.h"
#include "ui/window/UIWindow.h"
#include "ui/media/ShowCityEscapeEventPlayBGM.h"
#include "ui/media/ShowRaceEventPlayBGM.h"
#include "ui/media/ShowWorldEventPlayBGM.h"
#include "ui/media/ShowWorkShopEventPlayBGM.h"
#include "ui/media/ShowStageEventPlayBGM.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/VibrationViewComponent.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/widget/ESGoBack.h"
#include "ui/widget/ESSettingBtn.h"
#include "ui/widget/ESSwitchLanguageItem.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "ui/window/UILoading.h"
#include "ui/window/UINoSpace.h"
#include "ui/window/UISetting.h"
#include "ui/window/UISwitchLanguage.h"
#include "ui/window/UITemplateValidator.h"
#include "blocks/values/NumericType.h"
#include "world/view/PointerSwing.h"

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
