/*
 * Shows a number on a card, gated by the player's garage: the label is looked up first, then the
 * unlocked spots decide between a plain zero and a roll.
 */
#include "ui/widget/ESStats.h"

#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "ui/media/TweenWrap.h"

namespace Quarvel {

namespace {
// A missing unit or garage component counts as zero spots.
size_t UnlockedSpots(const Entity& anyEntity) {
    Unit* unit = UnitHelper::GetMyUnit(anyEntity);
    auto* spots = unit != nullptr ? unit->GetComponent<GarageSpotComponent>() : nullptr;
    return spots != nullptr ? spots->unlockDict.size() : 0;
}
} // namespace

KivTask<> ESStatsSystem::ShowWindowAsync(ESStats& self, int32_t type, Entity*) {
    // After type 2, a call with 0 leaves type 2 and the shown number alone.
    if (type > 0) {
        self.type = type;
        RefreshValue(self);
    }
    return ESWidgetHelper::Done();
}

void ESStatsSystem::RefreshValue(ESStats& self) {
    auto* view = View(self);
    Platform::TextLabel* number = view != nullptr ? view->E_StatsNumText() : nullptr;
    if (number == nullptr) return;
    if (UnlockedSpots(self) == 0) {
        number->SetText("0");
        return;
    }
    TweenWrap::DoNumberRoll(number, self.value, self.value, RollSeconds, Platform::Ease::OutQuad).Coroutine();
}

} // namespace Quarvel
