/*
 * Fills an add-on card from the slot it is given, or switches it to its empty state. The part id,
 * the car's instance and the car's config together form a key, and a card whose key already
 * matches is left alone. The key is written only after both sprites have loaded, so a fill that
 * broke off is done again the next time.
 */
#include "cars/view/ESEquipItem.h"

#include "blocks/items/Item.h"
#include "cars/EquipmentComponent.h"
#include "cars/view/StoreCardText.h"
#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/window/UIShown.h"

#include <string>

namespace Quarvel {

KivTask<> ESEquipItemSystem::ShowWindowAsync(Ref<ESEquipItem> self, Entity* context) {
    auto* slot = dynamic_cast<EquipSlot*>(context);
    if (slot == nullptr) co_return;
    auto* view = View(*self);
    if (view == nullptr) co_return;
    const Item* part = slot->GetItem();
    const bool filled = part != nullptr && !part->IsDisposed();
    SetShown(view->EG_Item(), filled);
    SetShown(view->EG_Empty(), !filled);
    if (!filled) {
        self->shownPartId = 0;
        co_return;
    }
    const auto* equipment = slot->GetParent<EquipmentComponent>();
    const Unit* car = equipment == nullptr ? nullptr : equipment->GetParent<Unit>();
    const int64_t carId = car == nullptr ? 0 : car->InstanceId();
    const int32_t carConfig = car == nullptr ? 0 : car->ConfigId();
    // The same part on the same car: its texts are bound to their keys and its sprites are set.
    if (self->shownPartId == part->configId && self->shownCarId == carId && self->shownCarConfig == carConfig) co_return;
    // Cleared before the first write. Say the card shows part 5 and the icon of part 8 fails to
    // load: the texts already belong to 8, and with the old id kept, a return to part 5 would stop
    // at the test above.
    self->shownPartId = 0;
    const StoreCardFacts facts = StoreCardText::FactsOfPart(part->configId, car);
    const bool income = facts.part->InComeMul > 0, speed = facts.part->Speed > 0;
    SetShown(view->E_IncomeDescText(), income);
    SetShown(view->E_SpeedUpDescText(), speed);
    if (income) StoreCardText::SetBonus(view->E_IncomeDescText(), *facts.part, facts.part->InComeMul);
    if (speed) StoreCardText::SetBonus(view->E_SpeedUpDescText(), *facts.part, facts.part->Speed);
    // Copied before the waits, because the item behind part may be gone when they end.
    const int32_t partId = part->configId;
    const bool iconLoaded = co_await StoreCardText::LoadSprite(Ref<Entity>(*self), facts.icon, view->E_ItemIconImage());
    if (!iconLoaded) co_return;
    const bool rareLoaded = co_await StoreCardText::LoadSprite(Ref<Entity>(*self), facts.part->RareIcon, View(*self)->E_InfoImage());
    if (!rareLoaded) co_return;
    self->shownPartId = partId;
    self->shownCarId = carId;
    self->shownCarConfig = carConfig;
}

} // namespace Quarvel
