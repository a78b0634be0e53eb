/*
 * Fills two registries with what the widget layer provides: the type registry learns the widget
 * entities, their view components and a few lifecycle systems, and the component registry learns
 * an engine behaviour together with its serialized fields. The four functions are independent,
 * keep no state of their own and write only into the registry they are handed. The bulk is a run
 * of calls that each tie one widget type to its view component type, so a new widget of that kind
 * needs its own line there. Systems listed by hand stand right after the entity they serve.
 */
#include "ui/widget/RegisterWidgets.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/widget/ESDiscountDoubleText.h"
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESGetGrayBtn.h"
#include "ui/widget/ESGoBack.h"
#include "ui/widget/ESHasUnlock.h"
#include "ui/widget/ESMoneyBar.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/widget/ESNoThanksBtn.h"
#include "ui/widget/ESProgress.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/widget/ESProgressMainRewardWanted.h"
#include "ui/widget/ESRewardGrid.h"
#include "ui/widget/ESSelectBtn.h"
#include "ui/widget/ESSettingBtn.h"
#include "ui/widget/ESStandings.h"
#include "ui/widget/ESStats.h"
#include "ui/widget/ESSwitchBtn.h"
#include "ui/widget/ESSwitchLanguageItem.h"
#include "ui/widget/ESTabsToggle.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESTimeText.h"
#include "ui/widget/UIButton.h"
#include "ui/widget/WidgetLevelUpProgressImage.h"
#include "ui/widget/WidgetShow3DViewComponent.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// Only the entity is registered: the widget's Load, EnableCamera and DisableCamera are plain
// static functions that callers invoke directly, and it declares no awake or destroy system.
void RegisterShow3DWidget(TypeRegistry& r) {
    r.Entity<WidgetShow3DViewComponent>();
}

void RegisterLevelUpWidget(TypeRegistry& r) {
    r.Entity<WidgetLevelUpProgressImage>();
    // The awake system stores the image and the starting level, and the destroy system stops a
    // running fill and its wait. DoRefresh and RefreshProgress are called directly, so they need
    // no entry here.
    r.System<WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageAwakeSystem>();
    r.System<WidgetLevelUpProgressImageSystem::WidgetLevelUpProgressImageDestroySystem>();
}

// In each pair the widget type comes first and its view second, and the view carries the widget's
// name plus ViewComponent, which makes a mismatched pair easy to spot.
void RegisterWidgets(TypeRegistry& r) {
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
    // The reward grid is the one widget registered here with an explicit object path in addition
    // to its two types.
    RegisterWidgetView<ESRewardGrid, ESRewardGridViewComponent>(r, "ui/objects/ES_RewardGrid");
    // Its destroy system is added separately, next to the pair it belongs to.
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
}

void RegisterWidgetComponents(Platform::ComponentRegistry& registry) {
    // The string names are the keys under which the behaviour and its fields are known to the
    // registry, while the member pointers say where the values go. Renaming a C++ member therefore
    // leaves its key unchanged unless the string is edited too.
    registry.Register<UIButton>("UIButton")
        .Field("enableLongPress", &UIButton::enableLongPress)
        .Field("longPressTime", &UIButton::longPressTime)
        .Field("longPressActionTime", &UIButton::longPressActionTime);
}

} // namespace Quarvel
