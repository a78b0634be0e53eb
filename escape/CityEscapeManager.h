#pragma once
// One chase run, on the chase map's "Manager" node: places the cars, schedules curves and
// traffic, brings the police and the helicopter in at their shares of the distance, ranks the
// cars every fixed step (after they have moved) and finishes at the distance the player's car
// covers in the level's time at its top speed. Every draw comes from the run's own seeded
// generator, so a seed replays a chase.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "escape/CityEscape.h"
#include "escape/ScoreType.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

struct DocCityEscape;
struct DocCityEscapeConfig;
class BaseCar;
class CityEscape;
class CityEscapeCameraController;
class NpcCarController;
class PedestrianCar;
class PlayerController;
class PoliceCar;
class SceneObjectEntityIdComponent;
class Unit;

// What a run did, for whoever watches it (the simulator's log).
struct ChaseEvent {
    enum class Kind { Spawn, CurveWarning, CurveStart, CurveEnd, Score, Police, Helicopter, Finish, NarrowTrack };
    Kind kind = Kind::Spawn;
    bool isRight = false;
    ScoreType score = ScoreType::Great;
    int64_t points = 0;
};

class ChaseObserver {
public:
    virtual ~ChaseObserver() = default;
    virtual void OnChaseEvent(const ChaseEvent& event) = 0;
};

// What a run is set up with when it has no level entity (the tests' cars built by hand).
struct ChaseSetup {
    const DocCityEscape* row = nullptr;
    float baseSpeed = 0;
    uint32_t seed = 0;
    std::vector<NpcCarController*> npcs;
    PlayerController* player = nullptr;
};

// The side of the next traffic car: a draw repeated more than twice in a row is flipped.
struct ObstacleSide {
    bool isRight = false;
    int32_t sameDirectionCount = 0;
};
ObstacleSide NextObstacleSide(bool drawnRight, bool lastIsRight, int32_t sameDirectionCount);

class CityEscapeManager final : public Platform::Behaviour {
    PLATFORM_COMPONENT(CityEscapeManager, Platform::Behaviour)

public:
    static constexpr int kExecutionOrder = 10; // after the cars (0)
    static constexpr int64_t CurveWarningMs = 2000;
    static constexpr const char* StartPointName = "起点";
    static constexpr const char* SpawnParentName = "UnitSpawnTrans";

    CityEscapeManager() { executionOrder = kExecutionOrder; }

    float baseSpeed = 10;
    float gameDuration = 60;
    bool final = false;
    float obstacleCooldownMin = 1, obstacleCooldownMax = 6;
    std::vector<Platform::Handle<Platform::Node>> obstacleSpawnPoint; // 0 right, 1 left: their y
    std::vector<PedestrianCar*> obstacles;
    std::vector<BaseCar*> cars; // the rivals in drawing order, then the player
    float obstacleTimer = 0;
    float nextObstacleTime = 0;
    bool lastObstacleIsRight = false;
    int32_t sameDirectionCount = 0;
    std::vector<BaseCar*> playerRank;
    std::vector<NpcCarController*> NpcList;
    PoliceCar* policeCar = nullptr;
    PlayerController* playerController = nullptr;
    float curveDuration = 3;
    float minCurveDuration = 2.5f, maxCurveDuration = 4;
    float minTimeBetweenCurves = 3, maxTimeBetweenCurves = 10;
    int32_t minCurveCount = 2, maxCurveCount = 5;
    bool isRightCurve = false;
    float gameTimer = 0;
    bool isInCurve = false;
    float nextCurveTime = 0;
    int32_t curvesInGame = 0;
    bool isStart = false;
    Platform::Handle<CityEscapeCameraController> cameraControl;
    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    // A spawn from before its first wait until its car joins `obstacles` or fails.
    bool spawnPending = false;
    bool policeArrived = false;
    bool helicopterArrived = false;
    bool hasCurve = false;
    // Set for tests and tools; the loaded tables otherwise.
    const DocCityEscapeConfig* config = nullptr;
    ChaseObserver* observer = nullptr;
    Platform::Random random;

    void Awake() override;
    void FixedUpdate() override;

    static const DocCityEscapeConfig& TablesConfig();
    const DocCityEscapeConfig& Config() const;
    float TotalDistance() const;
    float TotalTime() const { return gameDuration; }
    float XInterval() const;

    // The level's run on the cars of its units' loaded chase views; false, with the reason
    // logged, when a unit, a view or a car is missing.
    bool InitRace(CityEscape& level);
    // The same set-up on given cars; the run's seed comes with them.
    void Setup(const ChaseSetup& setup);
    void InitPoliceCar(CityEscape& level);
    void FinishTime() { StartRace(); }
    void StartRace();
    void LeaveRace() { isStart = false; }
    void GameWin();
    void GameLose();
    CityEscape* GetCityEscape() const;
    void RemoveObstacle(PedestrianCar& car);
    void EndCurve();
    void EnableControlForPlayers();
    void DisableControlForPlayers();
    void StartCurveForPlayers();
    void EndCurveForPlayers();
    void FinishGuide(); // the chase window's first-chase guide ends
    void Notify(const ChaseEvent& event) const;
    // The map's "起点", or null: before it the player's gains are not counted.
    Platform::Node* StartPoint() const;
    // The ranking alone, as the step runs it.
    void Rank();

private:
    void PlaceCars();
    void DrawStart(const DocCityEscape& row);
    void Arrivals();
    void Curves();
    void Obstacles();
    static KivTask<> CurveSequence(Platform::Handle<CityEscapeManager> self);
    static KivTask<> SpawnObstacle(Platform::Handle<CityEscapeManager> self, Ref<CityEscape> level, bool isRight);
    static KivTask<> BringPolice(Platform::Handle<CityEscapeManager> self, Ref<CityEscape> level);
    void Finish(bool won);
    Platform::Node* FindInMap(const char* name) const;

    Ref<CityEscape> level_;
    Platform::Handle<Platform::Node> startPoint_;
    Platform::Handle<Platform::Node> spawnParent_;
};

} // namespace Quarvel
