/*
 * Fills one reward cell with the icon and level of the part its board cell holds, or with a fixed
 * icon and text when there is none. Refresh works out both values first, then awaits the sprite
 * and writes the text last.
 */
#include "merge/view/ESEquipRewardGrid.h"

#include "blocks/items/ItemHelper.h"
#include "cars/view/StoreCardText.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

#include <string>

namespace Quarvel {

KivTask<> ESEquipRewardGridSystem::ShowWindowAsync(Ref<ESEquipRewardGrid> self, Entity*) {
    // The refresh is not awaited, so the window can open without waiting for the icon.
    Refresh(self).Coroutine();
    co_return;
}

KivTask<> ESEquipRewardGridSystem::Refresh(Ref<ESEquipRewardGrid> self) {
    ESEquipRewardGridViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    const Item* part = self->data ? GridSystem::HeldItem(*self->data) : nullptr;
    const DocItem* item = part != nullptr ? ItemHelper::GetItemDoc(part->configId) : nullptr;
    std::string text = ESEquipRewardGrid::EmptyText;
    // No part keeps "?", a part whose equipment row has level 3 gives "3", and a part without such
    // a row gives an empty text.
    if (part != nullptr) {
        const DocEquipment* equipment = ItemHelper::GetItemEquipmentDoc(part->configId);
        text = equipment != nullptr ? std::to_string(equipment->Level) : "";
    }
    std::string icon = part == nullptr ? std::string(ESEquipRewardGrid::EmptyIcon) : item != nullptr ? item->Icon : std::string();
    KivTask<bool> loaded = StoreCardText::LoadSprite(Ref<Entity>(*self), std::move(icon), view->E_RewardIconImage());
    const bool set = co_await std::move(loaded);
    // The text waits for the icon, so a failed load does not put a new level beside the old
    // picture.
    if (!set) co_return;
    if (ESTextWithShadow* level = view->ESTextWithShadow()) ESTextWithShadowSystem::SetText(*level, text);
}

void ESEquipRewardGridSystem::ESEquipRewardGridDestroySystem::Destroy(ESEquipRewardGrid& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (self.obj && scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, self.obj.Get());
    self.obj = nullptr;
    self.data = nullptr;
}

} // namespace Quarvel
