#pragma once
// A race of participants: records, start positions, cameras and the control switches. The track
// (checkpoints, countdown, ranking by laps) comes with the spline race layer; a derived race
// keeps its own typed map of cars and lists them through UpdatePlayersList.
#include "platform/Component.h"
#include "platform/Math.h"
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

    const std::map<int, ParticipantInfo>& PlayerInfos() const { return playerInfos_; }
    void AddPlayer(const ParticipantInfo& info) { playerInfos_[info.Position] = info; }
    void RemovePlayer(int position) { playerInfos_.erase(position); }
    void ClearPlayer() { playerInfos_.clear(); }
    // std::out_of_range for a position without a record.
    const ParticipantInfo& GetPlayer(int position) const { return playerInfos_.at(position); }

    // Only the available camera at `index` is active.
    virtual void ChangeActiveCameraController(int index);
    virtual std::vector<BaseController*> UpdatePlayersList() = 0;
    // For each position 0 .. count - 1 with a car: bots take no input (id -1).
    virtual void EnableControlForPlayers();
    virtual void DisableControlForPlayers();
    virtual void DisableControlForPlayer(BaseController& car);

    bool IsRacing() const { return isPlaying_; }
    float CurrentGameTime() const { return currentGameTime_; }
    const std::vector<RaceCameraController*>& AvailableCameras() const { return cameraControllersAvailable_; }

protected:
    // The car at a position, or null; the derived race knows its cars.
    virtual BaseController* PlayerAt(int position) = 0;

    std::map<int, ParticipantInfo> playerInfos_;
    std::vector<RaceCameraController*> cameraControllersAvailable_;
    int currentCamera_ = 0;
    float currentGameTime_ = 0;
    bool isPlaying_ = false;
};

} // namespace Quarvel
