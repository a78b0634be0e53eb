/*
 * Carries a chase level from selection to its end and owns the lists of units made for it. Match
 * prepares the enemy and the rivals, Show resets the traffic types and announces the level, Win or
 * Lose closes a started run, and Hide clears traffic and rivals. State is changed before the
 * matching event is published, so handlers see the finished result.
 */
#include "escape/CityEscape.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitFactory.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeEvents.h"
#include "escape/CityEscapeHelper.h"
#include "tables/Tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const DocCityEscapeConfig& Config() { return CityEscapeHelper::TbCityEscapeConfig(); }

// Throws when the level is in no scene, so callers can use the reference without a check.
EntityScene& SceneOf(const CityEscape& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) throw std::logic_error("chase level " + std::to_string(self.configId) + " is in no scene");
    return *scene;
}

Unit* NewCar(const CityEscape& self, int32_t configId) {
    return UnitFactory::CreateUnit(SceneOf(self), UnitCreateInfo{configId, UnitType::Car});
}

// The list is emptied by the swap before the first Dispose, so code reached from a disposal never
// walks a list that is being changed. Units disposed elsewhere are skipped.
void DisposeAll(std::vector<Ref<Unit>>& units) {
    std::vector<Ref<Unit>> taken;
    taken.swap(units);
    for (Ref<Unit>& unit : taken)
        if (unit && !unit->IsDisposed()) unit->Dispose();
}

} // namespace

const DocCityEscape& CityEscape::DocData() const { return ItemHelper::LoadedTables().TbCityEscape.Get(configId); }

// Gives null when the parent is absent or of another type; Win, DoWin and Lose then skip the
// component and still finish their own work.
CityEscapeComponent* CityEscapeSystem::GetComponent(const CityEscape& self) {
    return dynamic_cast<CityEscapeComponent*>(self.Parent());
}

// The enemy is kept between selections and made again only once it has been disposed, unlike the
// rivals.
Unit* CityEscapeSystem::LoadUnit(CityEscape& self) {
    if (!self.enemyUnit || self.enemyUnit->IsDisposed()) self.enemyUnit = Ref<Unit>(NewCar(self, self.DocData().EnemyId));
    return self.enemyUnit.get();
}

const std::vector<Ref<Unit>>& CityEscapeSystem::LoadNpcUnit(CityEscape& self) {
    // Every selection draws again; the rivals of the last drawing would otherwise stay in the scene.
    ClearNpc(self);
    // Works on a copy because each draw removes its id, leaving the table intact. With NpcNum 3
    // and two listed ids, the loop stops after two rivals.
    self.RandomNpcId = Config().NpcCarUnitList;
    for (int32_t i = 0; i < Config().NpcNum && !self.RandomNpcId.empty(); ++i) {
        const int32_t index = RandomGenerator::RandomNumber(0, static_cast<int32_t>(self.RandomNpcId.size()));
        const int32_t id = self.RandomNpcId[static_cast<size_t>(index)];
        // Removes one matching entry only, so an id listed twice can still be drawn twice.
        self.RandomNpcId.erase(std::find(self.RandomNpcId.begin(), self.RandomNpcId.end(), id));
        self.npcList.emplace_back(*NewCar(self, id));
    }
    return self.npcList;
}

KivTask<> CityEscapeSystem::Match(Ref<CityEscape> self) {
    LoadUnit(*self);
    LoadNpcUnit(*self);
    co_return;
}

// Without an event system the level is still marked shown and its types reset, but nothing is
// announced.
KivTask<> CityEscapeSystem::Show(Ref<CityEscape> self) {
    self->isShow = true;
    SetObstacleTypes(*self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) co_return;
    EntityScene& scene = SceneOf(*self);
    // The task is taken first: g++ 12 mishandles an event built inside the co_await.
    KivTask<> handled = events->PublishAsync(scene, ShowCityEscapeEvent{self});
    co_await std::move(handled);
}

// Disposes traffic and rivals but leaves enemyUnit alone, so a later LoadUnit can reuse it.
void CityEscapeSystem::Hide(CityEscape& self) {
    self.isShow = false;
    self.isStart = false;
    ClearObstacles(self);
    ClearNpc(self);
    SetObstacleTypes(self);
    PublishInDomain(self, HideCityEscapeEvent{Ref<CityEscape>(self)});
}

// The isStart check lets a run end once: a second Win, or a Lose after it, returns before touching
// the component or publishing.
void CityEscapeSystem::Win(CityEscape& self) {
    if (!self.isStart) return;
    self.isComplete = true;
    self.isStart = false;
    if (CityEscapeComponent* component = GetComponent(self)) CityEscapeComponentSystem::Win(*component);
    ClearObstacles(self);
    PublishInDomain(self, WinCityEscapeEvent{Ref<CityEscape>(self)});
}

// Unlike Win, needs no started run, leaves the traffic units in place and publishes no event.
void CityEscapeSystem::DoWin(CityEscape& self) {
    self.isComplete = true;
    self.isStart = false;
    if (CityEscapeComponent* component = GetComponent(self)) CityEscapeComponentSystem::Win(*component);
}

// Leaves isComplete as it was and hides the component instead of reporting a win. The rivals stay
// until Hide or the next LoadNpcUnit.
void CityEscapeSystem::Lose(CityEscape& self) {
    if (!self.isStart) return;
    self.isStart = false;
    if (CityEscapeComponent* component = GetComponent(self)) CityEscapeComponentSystem::Hide(*component);
    ClearObstacles(self);
    PublishInDomain(self, LoseCityEscapeEvent{Ref<CityEscape>(self)});
}

void CityEscapeSystem::ClearObstacles(CityEscape& self) { DisposeAll(self.obstacles); }

void CityEscapeSystem::ClearNpc(CityEscape& self) { DisposeAll(self.npcList); }

// Refills the pool from the table, since GetObstacleType removes and returns entries as it draws.
// None marks that nothing has been drawn yet.
void CityEscapeSystem::SetObstacleTypes(CityEscape& self) {
    self.ObstacleTypes = self.DocData().ObstacleList;
    self.currentObstacleType = ObstacleType::None;
}

bool CityEscapeSystem::HasNext(const CityEscape& self) { return self.DocData().NextId > 0; }

// The car is listed in obstacles before it is returned, so ending or hiding the level disposes it
// with the rest.
Unit* CityEscapeSystem::CreatePedestrianCarUnit(CityEscape& self) {
    const int32_t id = RandomGenerator::RandomArray(Config().PedestrianCarUnitList);
    Unit* unit = NewCar(self, id);
    self.obstacles.emplace_back(*unit);
    return unit;
}

// A unit not in the list is ignored. The Ref is copied out first because erase invalidates the
// iterator, and the list no longer holds the unit when Dispose runs.
void CityEscapeSystem::RemoveObstacleUnit(CityEscape& self, Unit& unit) {
    auto it = std::find_if(self.obstacles.begin(), self.obstacles.end(), [&](const Ref<Unit>& u) { return u.get() == &unit; });
    if (it == self.obstacles.end()) return;
    Ref<Unit> taken = *it;
    self.obstacles.erase(it);
    taken->Dispose();
}

// Keeps a type from coming more than twice in a row when the listed types are distinct. From {A,
// B}, drawing A twice cuts the pool to {B}; the next draw gives B and puts A back. A list with a
// single type returns it every time.
ObstacleType CityEscapeSystem::GetObstacleType(CityEscape& self) {
    std::vector<ObstacleType>& pool = self.ObstacleTypes;
    if (pool.empty()) return ObstacleType::None;
    const bool lastTaken = self.currentObstacleType != ObstacleType::None &&
                           std::find(pool.begin(), pool.end(), self.currentObstacleType) == pool.end();
    // A pool cut to one entry by the last repeat draws on, so the type taken out comes back;
    // otherwise two types would end in one of them for good.
    if (pool.size() == 1 && !lastTaken) return pool.front();
    const ObstacleType drawn = RandomGenerator::RandomArray(pool);
    // A repeat takes the type out for the next draw; the first different draw after that restores
    // it.
    if (drawn == self.currentObstacleType) {
        pool.erase(std::find(pool.begin(), pool.end(), drawn));
    } else if (lastTaken) {
        pool.push_back(self.currentObstacleType);
    }
    self.currentObstacleType = drawn;
    return drawn;
}

// An income of 50 per second with a StageMoneyReward of 60 gives 3000.
double CityEscapeSystem::GetMoneyReward(const CityEscape& self) {
    return NumericHelper::GetPerSecondIncome(SceneOf(self)) * Config().StageMoneyReward;
}

int32_t CityEscapeSystem::GetFinishReward(const CityEscape&) { return Config().StageFinishReward; }

// The rewards are taken by value so the coroutine holds its own copy. The factor mul applies to
// them alone, not to the gem entry added afterwards.
KivTask<> CityEscapeSystem::ClaimReward(Ref<CityEscape> self, std::vector<DocReward> rewards, float mul) {
    EntityScene& scene = SceneOf(*self);
    RewardHelper::GetRewards(scene, rewards, mul);
    NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Gem, 0, 1});
    co_return;
}

// Drops the references without calling Dispose on the units.
void CityEscapeSystem::CityEscapeDestroySystem::Destroy(CityEscape& self) {
    self.enemyUnit = {};
    self.npcList.clear();
    self.obstacles.clear();
}

} // namespace Quarvel
