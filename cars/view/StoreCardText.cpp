/*
 * Gathers what a card shows of a part. Facts takes the part id from a store row and hands it to
 * FactsOfPart, which looks up both table rows and picks the icon through IconOf. SetBonus and
 * LoadSprite then fill the card's label and image, and both accept a null target.
 */
#include "cars/view/StoreCardText.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipStoreItem.h"
#include "cars/Unit.h"
#include "core/NumberFormat.h"
#include "core/EntitySceneHelper.h"
#include "platform/Graphics.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/RichTextHelper.h"

#include <stdexcept>

namespace Quarvel {

StoreCardFacts StoreCardText::Facts(const EquipStoreItem& storeItem, const Unit* car) {
    const DocEquipStoreItem& row = storeItem.DocData();
    // Only the first reward counts: its Param is the part id, and further rewards are ignored.
    if (row.Rewards.empty()) throw std::runtime_error("store card: item " + std::to_string(row.Id) + " has no reward");
    return FactsOfPart(row.Rewards.front().Param, car);
}

StoreCardFacts StoreCardText::FactsOfPart(int32_t partId, const Unit* car) {
    StoreCardFacts facts;
    facts.part = ItemHelper::GetItemEquipmentDoc(partId);
    facts.item = ItemHelper::GetItemDoc(partId);
    // Thrown before IconOf, which dereferences the item row.
    if (facts.part == nullptr || facts.item == nullptr)
        throw std::runtime_error("store card: part " + std::to_string(partId) + " has no part or item row");
    facts.icon = IconOf(*facts.item, car);
    return facts;
}

std::string StoreCardText::IconOf(const DocItem& item, const Unit* car) {
    const std::string* icon = car == nullptr ? nullptr : ItemHelper::GetItemStoreIcon(item.Icon, car->DocData().Name);
    return icon != nullptr ? *icon : item.Icon;
}

std::string StoreCardText::BonusText(float bonus) { return NumberFormat::ToText(bonus * 100.0f); }

void StoreCardText::SetBonus(Platform::TextLabel* label, const DocEquipment& part, float bonus) {
    if (label != nullptr) RichTextHelper::SetTextL10N(label, part.Desc, {BonusText(bonus)});
}

KivTask<bool> StoreCardText::LoadSprite(Ref<Entity> card, std::string path, Platform::Image* image) {
    if (path.empty()) {
        if (image != nullptr) image->sprite = nullptr;
        co_return true;
    }
    const int64_t instanceId = card->InstanceId();
    // The scene is resolved before the wait, while the card is known to be alive.
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*card, "StoreCardText.LoadSprite"));
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, card->Id, path, false);
    // The image is a raw pointer that this coroutine does not keep alive, so it is not touched
    // once the card has gone.
    if (card->InstanceId() != instanceId) co_return false;
    if (image != nullptr) image->sprite = sprite;
    co_return true;
}

} // namespace Quarvel
