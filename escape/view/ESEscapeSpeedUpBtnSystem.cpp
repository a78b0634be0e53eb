#include "escape/view/ESEscapeSpeedUpBtn.h"

#include "ads/ADSdkWrapper.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LogPrinter.h"
#include "escape/view/UnitEscapeView.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"

#include <cstdio>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

const BaseCar* ChaseCar(const Unit* car) {
    const auto* view = car == nullptr ? nullptr : car->GetComponent<UnitEscapeView>();
    return view == nullptr ? nullptr : view->car.Get();
}

} // namespace

KivTask<> ESEscapeSpeedUpBtnSystem::ShowWindowAsync(ESEscapeSpeedUpBtn& self, Entity* contextData) {
    auto* level = dynamic_cast<CityEscape*>(contextData);
    if (level == nullptr) co_return;
    self.data = Ref<CityEscape>(*level);
    Refresh(self);
}

ESEscapeSpeedUpBtnState ESEscapeSpeedUpBtnSystem::GetState(const ESEscapeSpeedUpBtn& self) {
    ESEscapeSpeedUpBtnState state;
    const int32_t propId = T().TbItemConfig.SpeedUpItemId;
    const DocProp& prop = T().TbProp.Get(propId);
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    const int32_t n = current == nullptr ? 0 : BagHelper::GetPropCount(*current, propId);
    state.value = L10NHelper::GetValueParam(ValueKey, {prop.Value * 100});
    char num[16];
    std::snprintf(num, sizeof num, "x%d", static_cast<int>(n));
    state.num = num;
    if (const BaseCar* car = ChaseCar(UnitHelper::GetMyCar(self))) {
        state.hasCar = true;
        state.fill = car->speedUpResetTime / prop.Duration;
        state.adGet = n < 1 && car->speedUpResetTime <= 0;
        state.button = n > 0;
    }
    return state;
}

void ESEscapeSpeedUpBtnSystem::Refresh(ESEscapeSpeedUpBtn& self) {
    if (!self.data) return;
    self.shown = GetState(self);
}

void ESEscapeSpeedUpBtnSystem::UseSpeedUp(ESEscapeSpeedUpBtn& self) {
    if (!self.data || !self.data->isStart) return;
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    Unit* car = UnitHelper::GetMyCar(self);
    if (current == nullptr || car == nullptr) return;
    BagHelper::Use(*current, T().TbItemConfig.SpeedUpItemId, *car);
}

void ESEscapeSpeedUpBtnSystem::OnAdGet(ESEscapeSpeedUpBtn& self) {
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) {
        LogPrinter::Error("ESEscapeSpeedUpBtn: no advert view for the speed-up prop");
        return;
    }
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (client == nullptr) return;
    Ref<EntityScene> scene(*client);
    Ref<ESEscapeSpeedUpBtn> button(self);
    const int64_t instance = self.InstanceId();
    AdViewComponentSystem::ShowRewarded(
        *ads, T().TbAdEventConfig.GetSpeedUpItemReward,
        [scene, button, instance] {
            // A watched advert pays even when the button went while it played.
            BagHelper::Add(*scene, T().TbItemConfig.SpeedUpItemId, 1);
            if (!button->IsDisposed() && button->InstanceId() == instance) Refresh(*button);
            ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.GetSpeedUpItem);
        },
        nullptr, true);
}

} // namespace Quarvel
