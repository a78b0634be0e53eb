#pragma once
// The player's merge board: the cells and groups of two table chains, unlocked one at a time in
// chain order, and the board's run-time marks.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridGroup.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Quarvel {

struct DocMergeGrid;
struct DocMergeGridGroup;
class EntityScene;

class MergeGridComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy,
                                 public ISerializeToEntity {
    KIV_ENTITY(MergeGridComponent)

public:
    int32_t currentUnlockId = 0;      // the last unlocked cell
    int32_t currentGroupUnlockId = 0; // the last unlocked group
    std::optional<int32_t> exchangeDrawItemId; // the guide's draw override; not saved
    int32_t isBusying = 0; // draws and merges running (ScopedBusy); not saved
    OrderedDict<int32_t, Ref<MergeGrid>> childDict;           // in chain order
    OrderedDict<int32_t, Ref<MergeGridGroup>> groupChildDict; // in chain order

    KIV_SAVED(9013, &MergeGridComponent::componentsDB, &MergeGridComponent::currentUnlockId,
              &MergeGridComponent::childrenDB, &MergeGridComponent::Id, &MergeGridComponent::currentGroupUnlockId)
};

class MergeGridComponentSystem {
public:
    // The board of the player unit of the entity's scene, or null.
    static MergeGridComponent* GetMy(const Entity& anyEntity);

    static MergeGrid* Get(const MergeGridComponent& self, int32_t configId);
    static MergeGridGroup* GetGroup(const MergeGridComponent& self, int32_t configId);
    // Creates the cell of a row, registers it and applies its automatic unlock.
    static MergeGrid* AddChild(MergeGridComponent& self, const DocMergeGrid& row);
    static MergeGridGroup* AddGroupChild(MergeGridComponent& self, const DocMergeGridGroup& row);
    // True when no group of that id exists.
    static bool IsUnlockGroup(const MergeGridComponent& self, int32_t groupId);

    // The cell after the last unlocked one, while its group is unlocked. Without a last unlocked
    // cell, the first locked cell in chain order.
    static std::pair<bool, MergeGrid*> GetNextUnlockChild(const MergeGridComponent& self);
    // Unlocks the next cell (for free after an advert, else paid); true when it unlocked.
    static bool UnlockChild(MergeGridComponent& self, bool isAd);
    // Unlocks (paid) the group after the current one; true when it unlocked.
    static bool UnlockGroup(MergeGridComponent& self);

    static std::pair<bool, MergeGrid*> GetEmptyGrid(const MergeGridComponent& self);
    static std::vector<MergeGrid*> GetEmptyGrids(const MergeGridComponent& self, int32_t count);
    static std::vector<MergeGrid*> GetEmptyGridList(const MergeGridComponent& self);
    // The cells a new-part upgrade works on: parts below the car's best base part, weakest first,
    // then empty cells; none (empty) for a count below 1.
    static std::vector<MergeGrid*> GetSomeLowestLevelGrid(const MergeGridComponent& self, int32_t count);

    class MergeGridComponentAwakeSystem final : public AwakeSystem<MergeGridComponent> {
    protected:
        void Awake(MergeGridComponent& self) override;
    };
    class MergeGridComponentDeserializeSystemSystem final : public DeserializeSystem<MergeGridComponent> {
    protected:
        void Deserialize(MergeGridComponent& self) override;
    };
    class MergeGridComponentDestroySystem final : public DestroySystem<MergeGridComponent> {
    protected:
        void Destroy(MergeGridComponent& self) override;
    };

private:
    static void AddComponents(MergeGridComponent& self);
    static void RebuildAfterLoad(MergeGridComponent& self);
};

} // namespace Quarvel
