#pragma once
// The car's equipment: one slot per part kind, Frame to Driver, each holding at most one part.
// The slots and their parts are saved inside the car's unit record.
#include "blocks/items/Item.h"
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarvel {

struct DocUnit;
class EquipmentComponent;
class MergeGrid;
class Unit;

class EquipSlot final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy,
                        public ISerializeToEntity {
    KIV_ENTITY(EquipSlot)
    KIV_CHILD_OF(EquipmentComponent)

public:
    int32_t equipmentType = 0; // an EquipmentType from Frame to Driver
    Ref<Item> _item;           // a child of this slot, or none; linked again at load

    Item* GetItem() const { return _item.get(); }
    // Stores the part and runs the stat refresh.
    void SetItem(Item* item);
    // The slot's kind is in the table's base equipment list.
    bool IsBaseEquipment() const;
    EquipmentType Kind() const { return static_cast<EquipmentType>(equipmentType); }

    KIV_SAVED(9020, &EquipSlot::componentsDB, &EquipSlot::equipmentType, &EquipSlot::childrenDB, &EquipSlot::Id)
};

class EquipmentComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy,
                                 public ISerializeToEntity {
    KIV_ENTITY(EquipmentComponent)

public:
    bool HasUsing = false;
    OrderedDict<int32_t, Ref<EquipSlot>> childDict; // in the order the slots were entered; not saved

    KIV_SAVED(9019, &EquipmentComponent::componentsDB, &EquipmentComponent::childrenDB, &EquipmentComponent::Id)
};

class EquipmentSlotComponentSystem {
public:
    // Adds the slot of that kind and enters it; a kind already there throws.
    static EquipSlot* AddChild(EquipmentComponent& self, EquipmentType type);
    static EquipSlot* Get(const EquipmentComponent& self, EquipmentType type);
    // The skin of every slot in slot order (the driver left out on request); entries may be
    // empty. Without a skin unit the car's own row dresses it.
    static std::vector<std::string> GetSkinList(const EquipmentComponent& self, const DocUnit* skinUnit,
                                                bool autoSetPlayerSkin, bool removePeople);
    // The same into `skins` (cleared first), so a caller that keeps the list reuses its memory.
    static void GetSkinList(const EquipmentComponent& self, const DocUnit* skinUnit, bool autoSetPlayerSkin,
                            bool removePeople, std::vector<std::string>& skins);
    // The sum of the fitted parts' income shares; parts without a row add nothing.
    static float GetInComeMul(const EquipmentComponent& self);
    static int32_t GetKey(EquipmentType type) { return static_cast<int32_t>(type); }

    class EquipmentComponentDeserializeSystem final : public DeserializeSystem<EquipmentComponent> {
    protected:
        void Deserialize(EquipmentComponent& self) override;
    };
    class EquipmentComponentDestroySystem final : public DestroySystem<EquipmentComponent> {
    protected:
        void Destroy(EquipmentComponent& self) override;
    };
};

class EquipSlotSystem {
public:
    // The part has a part row of the slot's kind, and the slot is empty or holds another id.
    static bool CanAddItem(const EquipSlot& self, const Item* item);
    // Adopts the part and refreshes the stats; a part already fitted is left as it is.
    static bool AddItem(EquipSlot& self, Item& item);
    // Disposes the fitted part, if any, and refreshes the stats.
    static void RemoveItem(EquipSlot& self);
    // Takes the fitted part out without disposing it (it stays a child until adopted) and
    // refreshes the stats.
    static Ref<Item> TakeItem(EquipSlot& self);
    // Swaps the slot's part with the cell's; false, with nothing moved, when the cell's part does
    // not fit or the cell cannot take the slot's part.
    static bool Exchange(EquipSlot& self, MergeGrid& grid);
    // The same between two slots; the slot's old part goes to the other through AddItem.
    static bool Exchange(EquipSlot& self, EquipSlot& other);
    // The stat refresh: SpeedAdd and RaceSpeedAdd of the car from its slots.
    static void OnItemChange(EquipSlot& self);
    static int32_t GetKey(EquipmentType type) { return static_cast<int32_t>(type); }
    static int32_t GetSlotType(const EquipSlot& self) { return self.equipmentType; }
    // The car that carries the slot, or null.
    static Unit* GetUnit(const EquipSlot& self);

    class EquipSlotAwakeSystem final : public AwakeSystem<EquipSlot, int32_t> {
    protected:
        void Awake(EquipSlot& self, int32_t type) override {
            self.equipmentType = type;
            self._item = nullptr;
        }
    };
    class EquipSlotDeserializeSystem final : public DeserializeSystem<EquipSlot> {
    protected:
        void Deserialize(EquipSlot& self) override;
    };
    class EquipSlotDestroySystem final : public DestroySystem<EquipSlot> {
    protected:
        void Destroy(EquipSlot& self) override { self._item = nullptr; }
    };
};

} // namespace Quarvel
