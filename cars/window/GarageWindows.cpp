// Registration of the garage window, its cards and the new-car window.
#include "blocks/values/NumericType.h"
#include "cars/view/ESCarItem.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIGetCar.h"
#include "core/TypeRegistry.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// A window's view and its event handler are registered under the same name, so "UI_Garage" and
// "UI_GetCar" must each be changed in both calls together.
void RegisterGarageWindows(TypeRegistry& r) {
    r.Entity<UIGarage>();
    RegisterWindowView<UIGarageViewComponent>(r, "UI_Garage");
    r.Attribute<AUIEventAttribute, UIGarageEventHandler>(UIGarage::StaticType(), "UI_Garage");
    RegisterWidgetView<ESCarItem, ESCarItemViewComponent>(r, "ui/objects/ES_CarItem");
    r.System<ESCarItemSystem::ESCarItemDestroySystem>();
    r.Event<GarageSpotSetCurrentEventUIRefresh>();
    r.Event<GarageSpotUnlockEventUIGarageRefresh>();
    r.Event<MoneyRefreshEventUIGarageRefresh>();
    // Gem changes arrive through this watcher and refresh the garage at once; MoneyRefreshEvent
    // goes through the check and delay in OnMoneyChanged instead.
    r.Attribute<NumericWatcherAttribute, NumericWatcherUIGarageRefresh>(NumericType::Gem);
    r.Entity<UIGetCar>();
    RegisterWindowView<UIGetCarViewComponent>(r, "UI_GetCar");
    r.Attribute<AUIEventAttribute, UIGetCarEventHandler>(UIGetCar::StaticType(), "UI_GetCar");
    r.Event<GarageSpotUnlockEventUIGetCarShow>();
}

} // namespace Quarvel
