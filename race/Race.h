#pragma once
// One race of the race series: its row, whether it was won, and the cars it is run against.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

struct DocRace;
struct DocReward;
class RaceComponent;

class Race final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(Race)

public:
    int32_t configId = 0;
    bool isComplete = false;
    bool isShow = false;  // not saved
    bool isStart = false; // not saved
    Ref<Unit> enemyUnit;  // not saved; made by LoadUnit
    int32_t currentObstacleIndex = 0;
    std::vector<Ref<Unit>> obstaclesUnitList; // not saved; in creation order
    int32_t gemCount = 0;

    // Its TbRace row; throws the table's not-found error for an id without one.
    const DocRace& DocData() const;

    KIV_SAVED(9050, &Race::componentsDB, &Race::configId, &Race::childrenDB, &Race::Id, &Race::isComplete)
};

class RaceSystem {
public:
    // Disposes the race's earlier cars, then makes its enemy and one obstacle car per enabled
    // obstacle; an empty obstacle list gives no obstacle and one error.
    static void LoadUnit(Race& self);
    static void InitRace(Race& self);
    static void ClearGem(Race& self) { self.gemCount = 0; }
    // The next obstacle car not handed out yet, or null.
    static Unit* PickObstacle(Race& self);
    static void AddGem(Race& self, int32_t value);
    // Pays the rewards and the collected gems, then awaits the claim's handlers.
    static KivTask<> ClaimReward(Ref<Race> self, std::vector<DocReward> rewards, float mul);
    static void Win(Race& self);
    static void Lose(Race& self);
    // A race shown without its cars gets them first.
    static void Show(Race& self);
    static void Hide(Race& self);
    static RaceComponent* GetRaceComponent(const Race& self);
    // Disposes the enemy and every obstacle car and forgets them.
    static void DisposeUnits(Race& self);
    class RaceAwakeSystem final : public AwakeSystem<Race, int32_t> {
    protected:
        void Awake(Race& self, int32_t configId) override;
    };
    class RaceDestroySystem final : public DestroySystem<Race> {
    protected:
        void Destroy(Race& self) override;
    };
};

} // namespace Quarvel
