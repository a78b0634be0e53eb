#pragma once
// The parts store of a workshop: one page per page row, found by the page's type. Saved with
// the workshop that carries it.
#include "blocks/values/OrderedDict.h"
#include "cars/EquipStorePage.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/TableEnums.h"

namespace Quarvel {

class EquipStoreComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(EquipStoreComponent)

public:
    OrderedDict<EquipStorePageType, Ref<EquipStorePage>> childDict; // table order; not saved

    KIV_SAVED(9046, &EquipStoreComponent::componentsDB, &EquipStoreComponent::childrenDB, &EquipStoreComponent::Id)
};

class EquipStoreComponentSystem {
public:
    // Indexes the page under its row's type; a second page of a type is refused with an error.
    static bool AddPage(EquipStoreComponent& self, EquipStorePage& page);
    static EquipStorePage* GetPage(const EquipStoreComponent& self, EquipStorePageType type);
    // The page of the type of the first page row.
    static EquipStorePage* GetFirstPage(const EquipStoreComponent& self);
    // For the workshop's load: the store it carries, or, when the save holds none, a new full
    // store (with a warning).
    static EquipStoreComponent& AddMissingStore(Entity& workShop);

    class EquipStoreComponentAwakeSystem final : public AwakeSystem<EquipStoreComponent> {
    protected:
        void Awake(EquipStoreComponent& self) override;
    };
    class EquipStoreComponentDeserializeSystem final : public DeserializeSystem<EquipStoreComponent> {
    protected:
        void Deserialize(EquipStoreComponent& self) override;
    };

private:
    static EquipStorePage* NewPage(EquipStoreComponent& self, int32_t configId);
    static void MendLoadedPages(EquipStoreComponent& self);
};

} // namespace Quarvel
