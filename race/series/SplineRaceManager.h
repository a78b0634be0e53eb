#pragma once
// The race of the race series: the player's car against the series race's enemy along a spline
// track, with obstacle cars released by trigger zones, speed-up pads and gem rows placed along the
// spline, a count-down start, a live ranking and a finish that wins or loses the series race.
// Gem sides and obstacle spots come from the race's own seeded generator, so a seed replays it.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "race/Race.h"
#include "race/RaceManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Node;
class Spline;
} // namespace Platform

namespace Quarvel {

class EntityScene;
class ObstacleCreateTrigger;
class RaceCarController;
class SceneObjectEntityIdComponent;
struct DocRace;

class SplineRaceManager final : public RaceManager {
    PLATFORM_COMPONENT(SplineRaceManager, RaceManager)

public:
    static constexpr int64_t ItemPlaceDelayMs = 500;

    std::vector<Platform::Handle<ObstacleCreateTrigger>> obstacleCreateTriggers;
    float gemSpawnRadius = 10;
    float gemDistance = 0.01f;
    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    Platform::Handle<Platform::Spline> splineRace;
    std::vector<Platform::Node*> speedUpObjectList;
    std::vector<Platform::Node*> gemItemList;
    std::vector<BaseController*> playerRank;
    std::vector<BaseController*> obstacleList;

    void Awake() override;
    void Update() override;

    // Binds the race and its cars (the player's garage car, the enemy), stops them and places
    // the items; nothing starts until StartRace.
    void InitRace(Race& race);
    // The same on given cars, for a race without units (tests and the bench).
    void InitCars(Race& race, RaceCarController& player, RaceCarController& bot, uint32_t seed);
    void StartRace();
    Race* GetParent() const;
    // Spawns the race's next obstacle car near the spawn point.
    static KivTask<> InitObstacles(Platform::Handle<SplineRaceManager> self, Platform::Node* spawnTrans, float radius);
    void FinishRace(BaseController& winner);
    void DoWinRace();
    void LeaveAction();
    void ClearData();
    void LeaveRace();

    void ManagerStart() override;
    void InitPlayers() override;
    void DisableControlForPlayers() override;
    Platform::Random& RaceRandom() { return random_; }
    // Set by InitCars: obstacle cars come from these templates instead of units.
    std::vector<Platform::Node*> obstacleTemplates;

protected:
    void OnCountdownEnd() override;

private:
    struct Placement {
        RaceCarController* car = nullptr;
        Unit* unit = nullptr;
    };
    void Bind(Race& race, uint32_t seed);
    void InitPlayerInfo(Unit* player, Unit* enemy);
    void Place(const ParticipantInfo& info, size_t index, Placement placement, std::vector<Platform::Node*>& humans,
               std::vector<Platform::Node*>& bots);
    void ReadyObstacle(RaceCarController& car, Unit* unit);
    static KivTask<> InitRaceItem(Platform::Handle<SplineRaceManager> self);
    static KivTask<Platform::Node*> FetchItem(Platform::Handle<SplineRaceManager> self, std::string key);
    void RecycleItem(Platform::Node* item);
    EntityScene* Scene() const;

    Ref<Race> race_;
    Platform::Random random_;
    std::vector<Placement> placements_; // by position
    std::vector<Platform::Node*> obstacleCopies_;
};

} // namespace Quarvel
