#pragma once
// One workshop: a row of the workshop table with its unlock flag, an unused reset counter and
// its own parts store.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocWorkShop;
class WorkShopComponent;

class WorkShop final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(WorkShop)
    KIV_CHILD_OF(WorkShopComponent)

public:
    int32_t configId = 0;
    bool isShow = false; // not saved

    // The TbWorkShop row of configId; a missing row throws the table's not-found error.
    const DocWorkShop& DocData() const;

    KIV_SAVED(9043, &WorkShop::componentsDB, &WorkShop::configId, &WorkShop::childrenDB, &WorkShop::Id)
};

class WorkShopSystem {
public:
    static bool IsUnlock(const WorkShop& self);
    static bool CanUnlock(const WorkShop& self);
    // Sets the flag, files the workshop with its component's unlocked ones and publishes
    // WorkShopUnlockEvent; false when it already was unlocked.
    static bool Unlock(WorkShop& self);
    static void Show(WorkShop& self);
    static void Hide(WorkShop& self);
    static void AddRunTimeComponents(WorkShop&) {}
    static void RemoveComponents(WorkShop&) {}

    class WorkShopAwakeSystem final : public AwakeSystem<WorkShop, int32_t> {
    protected:
        void Awake(WorkShop& self, int32_t configId) override;
    };
    class WorkShopDeserializeSystem final : public DeserializeSystem<WorkShop> {
    protected:
        void Deserialize(WorkShop& self) override;
    };
};

} // namespace Quarvel
