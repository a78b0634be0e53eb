#pragma once
// A race of participants on a track: records, start positions, cameras, a start countdown, the
// ranking by checkpoints and the end of the race. A race without records runs its test
// participants. A derived race may keep its own typed map of cars and list them through
// UpdatePlayersList and PlayerAt.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "race/ParticipantInfo.h"

#include <map>
#include <string>
#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class BaseController;
class RaceCameraController;

class RaceManager : public Platform::Behaviour {
    PLATFORM_COMPONENT(RaceManager, Platform::Behaviour)

public:
    std::vector<Platform::Vec3> StartPositions;
    int StartAngleDegree = 0;
    bool BotsFirstInStartingLine = true;
    bool DynamicCameras = false;
    std::vector<RaceCameraController*> CameraControllers; // an empty entry ends the camera set-up
    bool ClosedLoopTrack = true;
    bool FirstFinisherEndsRace = true;
    int Laps = 3;
    int StartGameCountDownTime = 3;
    bool NoCollisions = false;
    std::vector<Platform::Handle<Platform::Node>> Checkpoints;
    Platform::Handle<Platform::Node> AIWaypoints;
    std::vector<Platform::Handle<Platform::Node>> TestHumans; // used when nobody was registered
    std::vector<Platform::Handle<Platform::Node>> TestBots;
    std::map<int, BaseController*> Players; // the placed participants by position

    // The first race manager of the live scenes, or null.
    static RaceManager* FindInScene();

    const std::map<int, ParticipantInfo>& PlayerInfos() const { return playerInfos_; }
    void AddPlayer(const ParticipantInfo& info) { playerInfos_[info.Position] = info; }
    void RemovePlayer(int position) { playerInfos_.erase(position); }
    void ClearPlayer() { playerInfos_.clear(); }
    // std::out_of_range for a position without a record.
    const ParticipantInfo& GetPlayer(int position) const { return playerInfos_.at(position); }

    void Awake() override;
    void Update() override;

    // Places the participants (the test ones without records), stops them, starts the countdown.
    void InitRace();
    virtual void InitTestMode();
    virtual void ManagerStart();
    // With NoCollisions the "Actors" layer ignores itself.
    void UpdateNoPlayersCollisions();
    virtual void InitPlayers();
    // Only the available camera at `index` is active.
    virtual void ChangeActiveCameraController(int index);
    virtual void InitRespawnButton(Platform::Node*) {}
    virtual std::vector<BaseController*> UpdatePlayersList();
    virtual void ShowFinalRanking(const std::vector<BaseController*>&) {}
    virtual void StartGameCountdownSequence();
    // For each position 0 .. count - 1 with a car: bots take no input (id -1).
    virtual void EnableControlForPlayers();
    virtual void DisableControlForPlayers();
    virtual void DisableControlForPlayer(BaseController& car);

    // Finished first, then by finish position, checkpoints passed, nearness to the next one.
    static std::vector<BaseController*> Ranked(std::vector<BaseController*> racers);
    // The same order in place.
    static void Rank(std::vector<BaseController*>& racers);

    bool IsRacing() const { return isPlaying_; }
    bool IsCountingDown() const { return countingDown_; }
    float CurrentGameTime() const { return currentGameTime_; }
    int CurrentFinisherRank() const { return currentFinisherRank_; }
    const std::vector<BaseController*>& FinalRanking() const { return finalRanking_; }
    const std::vector<RaceCameraController*>& AvailableCameras() const { return cameraControllersAvailable_; }

protected:
    // The car at a position, or null.
    virtual BaseController* PlayerAt(int position);
    // The participants in start order: bots first when they take the first positions.
    std::vector<ParticipantInfo> StartOrder() const;
    // Whether there is a start position for everyone; warns when not.
    bool EnoughStartPositions(size_t count) const;
    // The vehicle template of that asset key under `parent`, or null.
    virtual Platform::Node* LoadVehicle(const std::string& key, Platform::Node* parent);
    // Clears, fills and turns on the race cameras for these targets.
    void SetUpCameras(const std::vector<Platform::Node*>& humans, const std::vector<Platform::Node*>& bots);
    // The countdown's per-frame step; true in the frame it gives control.
    bool CountdownStep(float frameTime);
    virtual void OnCountdownEnd();
    void RankFrame();

    std::map<int, ParticipantInfo> playerInfos_;
    std::vector<RaceCameraController*> cameraControllersAvailable_;
    std::vector<BaseController*> finalRanking_;
    int currentCamera_ = 0;
    float currentGameTime_ = 0;
    bool isPlaying_ = false;
    int currentFinisherRank_ = 1;
    bool countingDown_ = false;
    float countdownRemaining_ = 0;
};

} // namespace Quarvel
