#pragma once
// One page of the parts store: the items of its row's chain, in chain order.
#include "blocks/values/OrderedDict.h"
#include "cars/EquipStoreItem.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocEquipStorePage;
class EquipStoreComponent;

class EquipStorePage final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(EquipStorePage)
    KIV_CHILD_OF(EquipStoreComponent)

public:
    int32_t configId = 0;
    OrderedDict<int32_t, Ref<EquipStoreItem>> childDict; // chain order; not saved

    // The row of configId; a missing row throws the table's not-found error.
    const DocEquipStorePage& DocData() const;

    KIV_SAVED(9047, &EquipStorePage::componentsDB, &EquipStorePage::configId, &EquipStorePage::childrenDB,
              &EquipStorePage::Id)
};

class EquipStorePageSystem {
public:
    // A new item for the row, indexed under its id; a second item of one id is refused (null).
    static EquipStoreItem* AddChild(EquipStorePage& self, const DocEquipStoreItem& row);
    static EquipStoreItem* GetChild(const EquipStorePage& self, int32_t configId);

    class EquipStorePageAwakeSystem final : public AwakeSystem<EquipStorePage, int32_t> {
    protected:
        void Awake(EquipStorePage& self, int32_t configId) override;
    };
    class EquipStorePageDeserializeSystem final : public DeserializeSystem<EquipStorePage> {
    protected:
        void Deserialize(EquipStorePage& self) override;
    };

private:
    static void MendLoadedItems(EquipStorePage& self);
};

} // namespace Quarvel
