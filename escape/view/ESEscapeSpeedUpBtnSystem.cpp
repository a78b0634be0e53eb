/*
 * Turns the bag's count of the speed-up prop and the car's remaining speed-up time into a state,
 * then writes that state to the view. Refresh runs the two steps in order, GetState into
 * self.shown and Draw out of it, and does nothing until ShowWindowAsync has bound a level. A tap
 * spends a prop only once that level has started and leaves the new count to the next Refresh,
 * while a finished advert adds a prop and refreshes at once.
 */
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
#include "ui/widget/ESWidgetHelper.h"

#include <span>

#include <cstdio>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The chase car hangs on the unit's UnitEscapeView; a missing unit, a missing view or an empty car
// handle all come back as nullptr.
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
    GetState(self, state);
    return state;
}

void ESEscapeSpeedUpBtnSystem::GetState(const ESEscapeSpeedUpBtn& self, ESEscapeSpeedUpBtnState& state) {
    const int32_t propId = T().TbItemConfig.SpeedUpItemId;
    const DocProp& prop = T().TbProp.Get(propId);
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    // With no current scene the count is taken as 0, which shows as "x0".
    const int32_t n = current == nullptr ? 0 : BagHelper::GetPropCount(*current, propId);
    // The table holds the strength as a fraction and the text wants a percentage figure: 0.5
    // becomes 50.
    const FormatArg strength(prop.Value * 100);
    L10NHelper::GetValueParamInto(state.value, ValueKey, std::span<const FormatArg>(&strength, 1));
    // Room enough for any count: "x", at most 11 characters for a 32-bit number with its sign, and
    // the terminator make 13.
    char num[16];
    std::snprintf(num, sizeof num, "x%d", static_cast<int>(n));
    if (state.num != num) state.num.assign(num);
    // The state is reused between refreshes, so these must be cleared first; otherwise the values
    // of a car that has gone would linger.
    state.hasCar = state.adGet = state.button = false;
    state.fill = 0;
    if (const BaseCar* car = ChaseCar(UnitHelper::GetMyCar(self))) {
        state.hasCar = true;
        // With 2 left of a duration of 5 the bar stands at 0.4.
        state.fill = car->speedUpResetTime / prop.Duration;
        // The advert waits until the running speed-up is over. No props and time left shows
        // neither control, no props and no time shows the advert, and one or more props show the
        // button even during a speed-up.
        state.adGet = n < 1 && car->speedUpResetTime <= 0;
        state.button = n > 0;
    }
}

namespace {

void SetBoth(Platform::TextLabel* text, Platform::TextLabel* shadow, const std::string& value) {
    // Each label is compared on its own, so a shadow that differs from its text is still brought
    // into line.
    for (Platform::TextLabel* label : {text, shadow})
        if (label != nullptr && label->Text() != value) label->SetText(value);
}

void Show(Platform::Node* node, bool flag) {
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

} // namespace

void ESEscapeSpeedUpBtnSystem::Draw(ESEscapeSpeedUpBtn& self) {
    ESEscapeSpeedUpBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    const ESEscapeSpeedUpBtnState& state = self.shown;
    SetBoth(view->ES_ValueText(), view->ES_ValueShadow(), state.value);
    SetBoth(view->ES_NumText(), view->ES_NumShadow(), state.num);
    // Without a car the remaining fields hold only their cleared values, so the bar, the advert
    // and the button keep their last look.
    if (!state.hasCar) return;
    if (Platform::Image* bar = view->ES_ProgressBarFill(); bar != nullptr && bar->FillAmount() != state.fill) bar->SetFillAmount(state.fill);
    Show(view->EG_AdGet(), state.adGet);
    if (Platform::Button* button = view->E_Button()) Show(&button->GetNode(), state.button);
}

void ESEscapeSpeedUpBtnSystem::RegisterUIEvent(ESEscapeSpeedUpBtn& self) {
    ESEscapeSpeedUpBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    // The closures hold the button plainly: the button's view, and with it the listeners, go first.
    ESEscapeSpeedUpBtn* button = &self;
    ESWidgetHelper::ReplaceListener(view->E_Button(), [button] { UseSpeedUp(*button); });
    if (ESAdGetBtn* advert = view->ES_AdGetBtn()) ESAdGetBtnSystem::AddListener(*advert, [button] { OnAdGet(*button); });
}

void ESEscapeSpeedUpBtnSystem::Refresh(ESEscapeSpeedUpBtn& self) {
    if (!self.data) return;
    GetState(self, self.shown);
    Draw(self);
}

void ESEscapeSpeedUpBtnSystem::UseSpeedUp(ESEscapeSpeedUpBtn& self) {
    // Before the run starts a tap returns here, so no prop is used.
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
    // Kept alongside the Ref so that the callback can tell this button from a later life of the
    // same object under another id.
    const int64_t instance = self.InstanceId();
    AdViewComponentSystem::ShowRewarded(
        *ads, T().TbAdEventConfig.GetSpeedUpItemReward,
        [scene, button, instance] {
            // A watched advert pays even when the button went while it played.
            BagHelper::Add(*scene, T().TbItemConfig.SpeedUpItemId, 1);
            // Only the redraw depends on the button; the prop above and the tracking event below
            // go ahead without it.
            if (!button->IsDisposed() && button->InstanceId() == instance) Refresh(*button);
            ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.GetSpeedUpItem);
        },
        nullptr, true);
}

} // namespace Quarvel
