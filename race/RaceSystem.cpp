/*
 * Carries a single race through its life: loading the enemy and obstacle cars, handing out
 * obstacles, collecting gems, and settling a win or a loss. Win and Lose act only while isStart is
 * set and clear it, so one start has one outcome. Each of them updates the parent RaceComponent
 * before publishing its event, so listeners find the series already up to date. Show and Hide
 * bracket the race on screen and decide between them whether the cars are kept.
 */
#include "race/Race.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitFactory.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "platform/Math.h"
#include "race/RaceComponent.h"
#include "race/RaceEvents.h"
#include "tables/Tables.h"

#include <cmath>
#include <limits>
#include <string>

namespace Quarvel {

namespace {

Ref<Unit> NewCar(EntityScene& scene, int32_t configId) {
    return Ref<Unit>(*UnitFactory::CreateUnit(scene, UnitCreateInfo{configId, UnitType::Car}));
}

} // namespace

const DocRace& Race::DocData() const { return ItemHelper::LoadedTables().TbRace.Get(configId); }

RaceComponent* RaceSystem::GetRaceComponent(const Race& self) { return dynamic_cast<RaceComponent*>(self.Parent()); }

// The index goes back to 0 along with the list, so PickObstacle starts at the front of whatever is
// loaded next.
void RaceSystem::DisposeUnits(Race& self) {
    if (self.enemyUnit) self.enemyUnit->Dispose();
    self.enemyUnit = {};
    for (Ref<Unit>& unit : self.obstaclesUnitList) unit->Dispose();
    self.obstaclesUnitList.clear();
    self.currentObstacleIndex = 0;
}

// The row is looked up before the old cars are disposed, so a failing lookup leaves them in place.
void RaceSystem::LoadUnit(Race& self) {
    const DocRace& row = self.DocData();
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "RaceSystem::LoadUnit");
    DisposeUnits(self);
    self.enemyUnit = NewCar(scene, row.EnemyId);
    if (row.ObstaclesEnableList.empty()) return;
    if (row.ObstaclesList.empty()) {
        LogPrinter::Error("TbRace " + std::to_string(row.Id) + " enables " + std::to_string(row.ObstaclesEnableList.size()) +
                          " obstacles but its ObstaclesList is empty; the race gets none");
        return;
    }
    // ObstaclesEnableList only sets how many obstacles there are; which cars they are is drawn
    // from ObstaclesList. Four enabled entries and two listed cars give four obstacles, so repeats
    // occur. The list must not be empty here, or there would be nothing to draw from.
    const int32_t count = static_cast<int32_t>(row.ObstaclesList.size());
    for (size_t i = 0; i < row.ObstaclesEnableList.size(); ++i)
        self.obstaclesUnitList.push_back(NewCar(scene, row.ObstaclesList[static_cast<size_t>(RandomGenerator::RandomNumber(0, count))]));
}

void RaceSystem::InitRace(Race& self) {
    self.gemCount = 0;
    LoadUnit(self);
}

// Hands out each loaded obstacle once, in list order, then null. Hide resets the index, so a race
// shown again with the same cars hands them out from the start.
Unit* RaceSystem::PickObstacle(Race& self) {
    if (self.currentObstacleIndex >= static_cast<int32_t>(self.obstaclesUnitList.size())) return nullptr;
    return self.obstaclesUnitList[static_cast<size_t>(self.currentObstacleIndex++)].get();
}

void RaceSystem::AddGem(Race& self, int32_t value) {
    // Summed in 64 bits, so the addition cannot overflow before it is clamped: 2147483000 plus
    // 1000 is stored as 2147483647.
    const int64_t sum = static_cast<int64_t>(self.gemCount) + value;
    self.gemCount = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The race and the rewards are taken by value because a coroutine can outlive its caller's
// arguments once it suspends.
KivTask<> RaceSystem::ClaimReward(Ref<Race> self, std::vector<DocReward> rewards, float mul) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "RaceSystem::ClaimReward");
    RewardHelper::GetRewards(scene, rewards, mul);
    float gems = static_cast<float>(self->gemCount);
    // The multiplier goes into the rewards in any case, but into the gems only if the row allows
    // it. Seven gems at 1.5 make 10.5, paid as 10.
    if (self->DocData().GemMulEnable) gems *= mul;
    const int32_t paid = Platform::CheckedTrunc(gems);
    if (paid > 0) NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Gem, 0, paid});
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (client != nullptr && events != nullptr) {
        // The task first: an event built inside the await outlives it (the compiler keeps the temporary).
        KivTask<> published = events->PublishAsync(*client, RaceClaimRewardEvent{self, mul});
        co_await std::move(published);
    }
}

void RaceSystem::Win(Race& self) {
    if (self.isComplete || !self.isStart) return;
    // The flags change before anything is notified, so a call to Win or Lose from within a
    // listener returns at once.
    self.isComplete = true;
    self.isStart = false;
    if (RaceComponent* races = GetRaceComponent(self)) RaceComponentSystem::Win(*races);
    PublishInDomain(self, WinRaceEvent{Ref<Race>(self), false});
}

// isComplete stays false, which leaves the race open for another attempt; the series starts its
// cooldown instead.
void RaceSystem::Lose(Race& self) {
    if (self.isComplete || !self.isStart) return;
    self.isStart = false;
    if (RaceComponent* races = GetRaceComponent(self)) RaceComponentSystem::StartCoolDown(*races);
    PublishInDomain(self, LoseRaceEvent{Ref<Race>(self)});
}

void RaceSystem::Show(Race& self) {
    // Cars left over from an earlier, unfinished attempt are reused.
    if (!self.enemyUnit) LoadUnit(self);
    self.isShow = true;
    PublishInDomain(self, ShowRaceEvent{Ref<Race>(self)});
}

void RaceSystem::Hide(Race& self) {
    const bool wasComplete = self.isComplete;
    self.isShow = false;
    self.isStart = false;
    // Only a completed race gives up its cars; after a loss they stay for the next Show, with the
    // obstacle index and gems reset below.
    if (wasComplete) DisposeUnits(self);
    self.currentObstacleIndex = 0;
    self.gemCount = 0;
    PublishInDomain(self, HideRaceEvent{Ref<Race>(self)});
}

void RaceSystem::RaceAwakeSystem::Awake(Race& self, int32_t configId) {
    self.configId = configId;
    self.isComplete = self.isShow = self.isStart = false;
    self.currentObstacleIndex = self.gemCount = 0;
}

// Lets go of the references only; disposing the cars is the work of DisposeUnits.
void RaceSystem::RaceDestroySystem::Destroy(Race& self) {
    self.enemyUnit = {};
    self.obstaclesUnitList.clear();
}

} // namespace Quarvel
