#pragma once
// The workshops of the current scene, every row of the workshop table in table order, with the
// workshop gate. The current workshop is always the first one, set again at every load.
#include "blocks/values/OrderedDict.h"
#include "cars/WorkShop.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;

class WorkShopComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(WorkShopComponent)

public:
    int32_t currentId = 0;
    OrderedDict<int32_t, Ref<WorkShop>> childDict;  // table order; not saved
    OrderedDict<int32_t, Ref<WorkShop>> unlockDict; // in unlock order; not saved

    KIV_SAVED(9042, &WorkShopComponent::componentsDB, &WorkShopComponent::currentId, &WorkShopComponent::childrenDB,
              &WorkShopComponent::Id)
};

class WorkShopComponentSystem {
public:
    // The workshop component of the scene, or null.
    static WorkShopComponent* Of(const EntityScene& scene);
    // The workshop gate; true only for the call that opened it.
    static bool Activate(WorkShopComponent& self, int32_t condition);
    static bool IsActivate(const WorkShopComponent& self);
    static WorkShop* GetCurrent(const WorkShopComponent& self) { return GetChild(self, self.currentId); }
    static WorkShop* GetChild(const WorkShopComponent& self, int32_t configId);
    static WorkShop* GetFirstChild(const WorkShopComponent& self);
    // Unlocks the workshop of the row id when it can be; false otherwise.
    static bool UnlockChild(WorkShopComponent& self, int32_t configId);
    static bool UnlockFirstChild(WorkShopComponent& self);
    static void SetFirstAsCurrent(WorkShopComponent& self);
    static bool IsAllUnlock(const WorkShopComponent& self);
    // The current workshop's next one; past the end of the chain the first one while any
    // workshop is locked, else null.
    static WorkShop* GetNextUnlockChild(const WorkShopComponent& self);

    class WorkShopComponentAwakeSystem final : public AwakeSystem<WorkShopComponent> {
    protected:
        void Awake(WorkShopComponent& self) override;
    };
    // Rebuilt against the tables as they are now: a workshop whose row is gone is dropped, a row
    // added since the save joins locked, and the start workshop is there and unlocked.
    class WorkShopComponentDeserializeSystem final : public DeserializeSystem<WorkShopComponent> {
    protected:
        void Deserialize(WorkShopComponent& self) override;
    };

private:
    static WorkShop* AddWorkShop(WorkShopComponent& self, int32_t configId);
    // True when the start workshop had to be created.
    static bool MendLoadedWorkShops(WorkShopComponent& self);
    static void MendStartWorkShop(WorkShopComponent& self, bool created);
};

} // namespace Quarvel
