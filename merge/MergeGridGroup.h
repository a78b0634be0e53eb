#pragma once
// A group of board cells: cells unlock only while their group is unlocked.
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocMergeGridGroup;

class MergeGridGroup final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(MergeGridGroup)

public:
    int32_t configId = 0;

    // The TbMergeGridGroup row of configId; a missing row throws the table's not-found error.
    const DocMergeGridGroup& DocData() const;

    KIV_SAVED(9068, &MergeGridGroup::componentsDB, &MergeGridGroup::configId, &MergeGridGroup::childrenDB,
              &MergeGridGroup::Id)
};

class MergeGridGroupSystem {
public:
    static bool IsUnlock(const MergeGridGroup& self);
    // Paid unlock by the row's rule.
    static bool Unlock(MergeGridGroup& self);
    // Free unlock; false when already unlocked.
    static bool DoUnlock(MergeGridGroup& self);
    // The group named by the rule's PreUnlockId is unlocked, or there is no such group.
    static bool IsPreUnlock(const MergeGridGroup& self);

    class MergeGridGroupAwakeSystem final : public AwakeSystem<MergeGridGroup, int32_t> {
    protected:
        void Awake(MergeGridGroup& self, int32_t configId) override;
    };
};

} // namespace Quarvel
