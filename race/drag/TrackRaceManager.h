#pragma once
// The drag race of a sub-stage: the player's car against its opponent. It ranks in the fixed
// step after the cars have moved (a higher execution order): finished cars first by their
// interpolated crossing time, an exact tie to the player, the others by distance. The outcome
// reaches the sub-stage two seconds after the first crossing; both cars drive on.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Random.h"
#include "race/RaceManager.h"
#include "stages/SubStage.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quarvel {

class SceneObjectEntityIdComponent;
class TrackCarController;
class Unit;

class TrackRaceManager final : public RaceManager {
    PLATFORM_COMPONENT(TrackRaceManager, RaceManager)

public:
    static constexpr int64_t OutcomeDelayMs = 2000;
    static constexpr int kExecutionOrder = 10; // after the cars (0)

    TrackRaceManager() { executionOrder = kExecutionOrder; }

    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    std::map<int, TrackCarController*> Players;
    std::vector<TrackCarController*> playerRank;
    std::vector<Platform::Node*> speedUpObjectList; // the drag race adds none
    std::vector<Platform::Node*> gemItemList;

    void Awake() override;
    // The drag race ranks in its fixed step: the base's frame step and countdown stay out.
    void Update() override {}
    void FixedUpdate() override;

    // Binds the sub-stage, places both cars and stops them. Logs what is missing and starts
    // nothing (false) when a unit, stage view, car or the manager's entity-id component lacks.
    bool InitRace(SubStage& race, bool canPlayerControl);
    // The same race on cars without units: the simulator's and the tests' entry.
    void InitCars(TrackCarController& player, TrackCarController& bot, uint32_t seed);
    // The go.
    void FinishTime();
    void LeaveRace();
    void DoWinRace();
    SubStage* GetParent() const;

    void ChangeActiveCameraController(int index) override;
    std::vector<BaseController*> UpdatePlayersList() override;

    // Set at the first crossing: whether the player took the race.
    bool HasOutcome() const { return hasOutcome_; }
    bool PlayerWon() const { return playerWon_; }
    Platform::Random& RaceRandom() { return random_; }
    // The ranking's order: finished cars first by their crossing time, the others by distance;
    // false both ways on a tie, which the stable ranking leaves to the player.
    static bool Ahead(const TrackCarController* a, const TrackCarController* b);

protected:
    BaseController* PlayerAt(int position) override;

private:
    using RaceManager::InitPlayers;
    void Bind();
    void InitPlayers(bool canPlayerControl, std::array<Unit*, 2> units);
    void InitCameras();
    void Rank();
    void FinishRace();
    static KivTask<> ReportLater(Ref<SubStage> sub, bool playerWon);

    Ref<SubStage> subStage_;
    Platform::Random random_;
    std::vector<Platform::Node*> humans_;
    std::vector<Platform::Node*> bots_;
    bool hasOutcome_ = false;
    bool playerWon_ = false;
};

} // namespace Quarvel
