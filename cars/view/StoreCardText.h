#pragma once
// What the refit cards read of a part: its part and item rows, its car-specific icon, and the
// bonus text of its income or speed.
#include <cstdint>
#include <string>

#include "core/KivTask.h"
#include "core/Ref.h"

namespace Platform {
class Image;
class TextLabel;
}

namespace Quarvel {

struct DocEquipment;
struct DocItem;
class EquipStoreItem;
class Unit;
class Entity;

struct StoreCardFacts {
    const DocEquipment* part = nullptr;
    const DocItem* item = nullptr;
    std::string icon;
};

class StoreCardText {
public:
    // The rows of the store item's part; a missing reward or row throws, naming the item.
    static StoreCardFacts Facts(const EquipStoreItem& storeItem, const Unit* car);
    // The same for a part id.
    static StoreCardFacts FactsOfPart(int32_t partId, const Unit* car);
    // The part's icon on that car: the icon row of the item's Icon joined with the car row's
    // Name, else the item's own Icon.
    static std::string IconOf(const DocItem& item, const Unit* car);
    // The bonus times 100 in single precision, at most seven significant digits ("15" of 0.15).
    static std::string BonusText(float bonus);
    // Binds the part's Desc key with the bonus text to the label.
    static void SetBonus(Platform::TextLabel* label, const DocEquipment& part, float bonus);
    // Loads the sprite with the card as owner into the image (an empty path clears it); false
    // when the card was disposed meanwhile.
    static KivTask<bool> LoadSprite(Ref<Entity> card, std::string path, Platform::Image* image);
};

} // namespace Quarvel
