#pragma once
// One item of the parts store: a part offered once, free, for money, for gems or for an advert.
// Claiming only marks it owned; fitting it is the refit card's business.
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocEquipStoreItem;
struct DocReward;
class EquipStorePage;

class EquipStoreItem final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(EquipStoreItem)
    KIV_CHILD_OF(EquipStorePage)

public:
    int32_t configId = 0;
    Ref<WrapUnlockComponent> itemUnlockComponent; // the claimed flag; found again at load
    bool IsUsing = false;                          // not saved

    // The row of configId; a missing row throws the table's not-found error.
    const DocEquipStoreItem& DocData() const;

    KIV_SAVED(9048, &EquipStoreItem::componentsDB, &EquipStoreItem::configId, &EquipStoreItem::childrenDB,
              &EquipStoreItem::Id)
};

// Published on the item's domain scene once the item is claimed.
struct EquipStoreItemClaimEvent {
    Ref<EquipStoreItem> data;
};

class EquipStoreItemSystem {
public:
    static bool HasBuy(const EquipStoreItem& self);
    // Whether the price can be paid now: free and advert items always, money and gems when the
    // player holds the price, any other cost type never.
    static bool CanBuy(const EquipStoreItem& self);
    // Pays and claims; an advert item (adverts on) is claimed by the advert's success, later.
    static void ClaimReward(EquipStoreItem& self);
    // The first reward row; its Param is the part's item id. An empty row when there is none.
    static const DocReward& GetRewardData(const EquipStoreItem& self);

    class EquipStoreItemAwakeSystem final : public AwakeSystem<EquipStoreItem, int32_t> {
    protected:
        void Awake(EquipStoreItem& self, int32_t configId) override;
    };
    class EquipStoreItemDeserializeSystem final : public DeserializeSystem<EquipStoreItem> {
    protected:
        void Deserialize(EquipStoreItem& self) override;
    };

private:
    static void Claim(EquipStoreItem& self);
    static void ClaimByAdvert(EquipStoreItem& self);
};

} // namespace Quarvel
