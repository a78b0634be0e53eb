#pragma once
// A chase on a host of its own, without the game: round settings, a manager without a level (so
// no traffic spawns by itself), and cars built on kinematic bodies with the templates' probes.
#include "escape/CityEscapeManager.h"
#include "escape/NpcCarController.h"
#include "escape/ObstacleDetector.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "tables/rows/EscapeRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ChaseTest {

constexpr int CarLayer = 10;

inline Quarvel::DocCityEscapeConfig Config() {
    Quarvel::DocCityEscapeConfig c;
    c.UnitZRange = {-11, -5};
    c.UnitSpeedMul = 0.1f;
    c.PedestrianCarSpeedMul = 0.6f;
    c.DestroyDistance = 20;
    c.NpcInitSpeedMul = {0.92f, 0.96f, 1.0f};
    c.NpcAccelerateTime = 4;
    c.PlayerAccelerateTime = 3;
    c.GearRangeList = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 1.0f};
    c.BaseScore = 100;
    c.GreatMul = 1, c.PerfectMul = 2, c.PoliceMul = 3, c.HelicopterMul = 3, c.PerfectDriftMul = 1.5f;
    c.ContinuousDodgingMul = 2.5f, c.SpeedLimitMul = 1, c.SurpassNpcMul = 2, c.KeepFirstMul = 1.5f, c.HitMul = 0.5f;
    c.DodgeTime = 1, c.ContinueDodgeTime = 3, c.MaxSpeedTime = 3, c.KeepFirstTime = 5;
    c.PoliceInterval = 4, c.PoliceRetreatDistance = 15, c.PoliceFollowTime = 2;
    c.PoliceApproachMul = 1.3f, c.PoliceLeaveMul = 0.9f, c.PoliceVolume = 0.8f;
    c.CarSpawnPosList = {{0, 0, -10}, {0, 0, -6}, {-4, 0, -10}, {-4, 0, -6}};
    c.InitUnitInterval = 6;
    c.ObstacleCoolDownRange = {2, 4};
    c.ObstacleDoNotAppear = 30;
    c.ShowFinalTipDistance = 50;
    c.PoliceAppearDistance = 2, c.HelicopterAppearDistance = 2; // never, unless a test lowers them
    c.HandleMul = 0.1f;
    c.TipsShowDistance = 30;
    c.TipsScaleRange = {0.5f, 1};
    return c;
}

inline Quarvel::DocCityEscape Level() {
    Quarvel::DocCityEscape row;
    row.Id = 1;
    row.GameTime = 60;
    row.HasCurve = false;
    row.CurveDurationRange = {2.5f, 3};
    row.CurveIntervalRange = {4, 8};
    row.CurveCountRange = {2, 2};
    return row;
}

class ChaseHost : public ::testing::Test {
protected:
    static constexpr float Step = 0.02f;

    void SetUp() override {
        Platform::Node* map = host.CreateNode("CityEscape");
        manager = map->AddChild("Manager")->AddComponent<Quarvel::CityEscapeManager>();
        manager->config = &cfg;
    }
    // A car of kind T at the position, with a box on the car layer and the four probes.
    template <class T>
    T* Car(const std::string& name, Platform::Vec3 at) {
        Platform::Node* node = host.CreateNode(name);
        node->SetLayer(CarLayer);
        node->SetPosition(at);
        auto* body = node->AddComponent<Platform::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        node->AddComponent<Platform::BoxCollider>()->SetSize({3, 1, 1.6f});
        T* car = node->AddComponent<T>();
        car->forwardDetector = Probe(*node, "Forward", Quarvel::ObstacleDetector::Direction::forward, 5, {2.5f, 1, 1.5f});
        car->backDetector = Probe(*node, "Back", Quarvel::ObstacleDetector::Direction::back, 5, {2.5f, 1, 1.5f});
        car->leftDetector = Probe(*node, "Left", Quarvel::ObstacleDetector::Direction::left, 3, {1, 1, 0.5f});
        car->rightDetector = Probe(*node, "Right", Quarvel::ObstacleDetector::Direction::right, 3, {1, 1, 0.5f});
        // The police shadows the player a few units behind: no probe ahead, as on its template.
        if constexpr (std::is_same_v<T, Quarvel::PoliceCar>) car->rightDetector.Reset();
        return car;
    }
    static Quarvel::ObstacleDetector* Probe(Platform::Node& car, const char* name, Quarvel::ObstacleDetector::Direction d, float distance,
                                            Platform::Vec3 half) {
        auto* probe = car.AddChild(name)->AddComponent<Quarvel::ObstacleDetector>();
        probe->direction = d;
        probe->detectDistance = distance;
        probe->halfExtents = half;
        probe->obstacleMask = 1 << CarLayer;
        probe->selfObj = &car;
        return probe;
    }
    // The run on these cars at the given top speed, the player last; nothing is started.
    void PlaceRun(std::vector<Quarvel::NpcCarController*> npcs, Quarvel::PlayerController* player, float speed = 100) {
        manager->Setup(Quarvel::ChaseSetup{&row, speed, 7, std::move(npcs), player});
    }
    // A traffic car driving from there, known to the manager.
    Quarvel::PedestrianCar* Traffic(Platform::Vec3 at, Quarvel::PlayerController* player) {
        auto* car = Car<Quarvel::PedestrianCar>("Traffic", at);
        if (player != nullptr) car->player = &player->GetNode();
        car->Init(*manager);
        manager->obstacles.push_back(car);
        return car;
    }
    static void Put(Quarvel::BaseCar& car, Platform::Vec3 at) {
        car.GetNode().SetPosition(at);
        car._targetPos = at;
    }
    void Steps(int n) { host.RunFrames(n, Step); }

    Platform::Host host;
    Quarvel::DocCityEscapeConfig cfg = Config();
    Quarvel::DocCityEscape row = Level();
    Quarvel::CityEscapeManager* manager = nullptr;
};

// Every event the manager reports, in order.
class Recorder final : public Quarvel::ChaseObserver {
public:
    std::vector<Quarvel::ChaseEvent> events;
    void OnChaseEvent(const Quarvel::ChaseEvent& e) override { events.push_back(e); }
    int64_t ScoreSum() const {
        int64_t sum = 0;
        for (const auto& e : events)
            if (e.kind == Quarvel::ChaseEvent::Kind::Score) sum += e.points;
        return sum;
    }
};

} // namespace ChaseTest
