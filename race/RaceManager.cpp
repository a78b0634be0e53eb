/*
 * Runs a race from placing the cars to the final ranking. InitRace turns the records in
 * playerInfos_ into cars in Players, takes control away and starts a countdown; from then on
 * Update advances either the countdown or the ranking, as countingDown_ and isPlaying_ tell it. A
 * participant's Position is its key in both maps, and control is handed out by counting through
 * those keys, so positions have to run from 0 without gaps. Cameras get the placed cars as targets
 * once, at the end of InitPlayers.
 */
#include "race/RaceManager.h"

#include "core/LogPrinter.h"
#include "platform/AssetKeyTable.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/ResourceFolder.h"
#include "race/BaseController.h"
#include "race/RaceCameraController.h"
#include "race/series/RaceCarAI.h"

#include <algorithm>

namespace Quarvel {

RaceManager* RaceManager::FindInScene() {
    Platform::Host* host = Platform::Host::Instance();
    if (host == nullptr) return nullptr;
    for (Platform::Node* root : host->Roots())
        if (RaceManager* found = root->GetComponentInChildren<RaceManager>()) return found;
    return nullptr;
}

void RaceManager::Awake() {
    // Our wording; the conditions are the race's own.
    if (Checkpoints.empty()) LogPrinter::Warning("RaceManager " + GetNode().Name() + ": Checkpoints is empty, so nobody can pass a checkpoint or finish.");
    if (StartPositions.empty()) LogPrinter::Warning("RaceManager " + GetNode().Name() + ": StartPositions is empty; give at least one start position.");
    if (!ClosedLoopTrack && Laps > 1)
        LogPrinter::Warning("RaceManager " + GetNode().Name() + ": the track is open, so Laps (" + std::to_string(Laps) + ") is ignored.");
}

// Test participants are registered as ordinary records, so a second InitRace finds playerInfos_
// filled and reuses them instead of collecting again; ClearPlayer brings test mode back.
void RaceManager::InitRace() {
    isPlaying_ = false;
    Players.clear();
    if (playerInfos_.empty()) InitTestMode();
    ManagerStart();
}

// The counter moves on only for an accepted participant, which keeps the positions gap-free. With
// two humans, one unusable bot and one good bot, the records are Player1, Player2 and Bot3 at
// positions 0, 1 and 2.
void RaceManager::InitTestMode() {
    int counter = 0;
    auto take = [&](const std::vector<Platform::Handle<Platform::Node>>& list, bool bot) {
        for (const auto& handle : list) {
            Platform::Node* object = handle.Get();
            const bool usable = object != nullptr && object->GetComponent<BaseController>() != nullptr &&
                                (!bot || object->GetComponent<RaceCarAI>() != nullptr);
            if (!usable) {
                LogPrinter::Warning("RaceManager: test participant " + (object != nullptr ? object->Name() : std::string("(none)")) +
                                    (bot ? " lacks a BaseController or a RaceCarAI; skipped" : " lacks a BaseController; skipped"));
                continue;
            }
            ParticipantInfo info;
            info.Position = counter;
            info.Name = (bot ? "Bot" : "Player") + std::to_string(counter + 1);
            // The scene object lends only its name: LoadVehicle later resolves that name as an
            // asset key, and the car that races is a new instance.
            info.VehicleName = object->Name();
            // Has to be negative, since InitPlayers passes over records with an index of 0 or
            // more.
            info.VehicleSelectedIndex = -1;
            info.IsBot = bot;
            info.EntityId = 0;
            AddPlayer(info);
            ++counter;
        }
    };
    take(TestHumans, false);
    take(TestBots, true);
}

// The order matters: control is taken away through Players, which InitPlayers fills, and the
// countdown comes last because a start time of 1 or less hands control back within this very call.
void RaceManager::ManagerStart() {
    InitPlayers();
    UpdateNoPlayersCollisions();
    DisableControlForPlayers();
    StartGameCountdownSequence();
}

void RaceManager::UpdateNoPlayersCollisions() {
    if (!NoCollisions) return;
    // A negative result means the project has no such layer, and then nothing is changed.
    const int actors = Platform::LayerMask::NameToLayer("Actors");
    if (actors >= 0) Platform::Physics::IgnoreLayerCollision(actors, actors, true);
}

// The map yields ascending positions, and the stable sort keeps that order within bots and within
// humans. With humans at 0 and 2 and bots at 1 and 3, bots first gives 1, 3, 0, 2.
std::vector<ParticipantInfo> RaceManager::StartOrder() const {
    std::vector<ParticipantInfo> order;
    for (const auto& [position, info] : playerInfos_) order.push_back(info);
    if (BotsFirstInStartingLine)
        std::stable_sort(order.begin(), order.end(), [](const ParticipantInfo& a, const ParticipantInfo& b) { return a.IsBot && !b.IsBot; });
    return order;
}

bool RaceManager::EnoughStartPositions(size_t count) const {
    if (StartPositions.size() >= count) return true;
    LogPrinter::Warning("You only have " + std::to_string(StartPositions.size()) + " start positions in your scene but have " +
                        std::to_string(count) + " players ready to start. Either remove players or add more Start positions in your scene.");
    return false;
}

// An unknown key and a template that does not load both end in null. The key table is read anew on
// each call. The caller decides what becomes of the instance; InitPlayers destroys one that has no
// BaseController.
Platform::Node* RaceManager::LoadVehicle(const std::string& key, Platform::Node* parent) {
    Platform::Host& host = Platform::Host::Get();
    std::vector<std::string> errors;
    const Platform::AssetKeyTable keys = Platform::AssetKeyTable::ReadFolder(host.Assets().Root(), "ui/keys", errors);
    const std::optional<std::string> path = keys.Resolve(key);
    Platform::Template* vehicle = path ? host.Assets().Load<Platform::Template>(*path) : nullptr;
    return vehicle != nullptr ? host.Assets().Instantiate(*vehicle, parent) : nullptr;
}

// Places everyone or nobody: with too few start positions no car is loaded, yet the cameras are
// still set up, with empty target lists. The index i is the place in the start order and picks the
// start position, while Players is keyed by info.Position, so the bot at position 1 may stand on
// StartPositions[0]. A participant that is passed over still uses up its start position.
void RaceManager::InitPlayers() {
    const std::vector<ParticipantInfo> order = StartOrder();
    std::vector<Platform::Node*> humans, bots;
    if (EnoughStartPositions(order.size())) {
        for (size_t i = 0; i < order.size(); ++i) {
            const ParticipantInfo& info = order[i];
            if (info.VehicleSelectedIndex >= 0) continue;
            Platform::Node* vehicle = LoadVehicle(info.VehicleName, nullptr);
            BaseController* car = vehicle != nullptr ? vehicle->GetComponent<BaseController>() : nullptr;
            if (car == nullptr) {
                LogPrinter::Error("RaceManager: the vehicle '" + info.VehicleName + "' of " + info.Name + " loads no car; it does not race");
                if (vehicle != nullptr) Platform::Host::Get().Destroy(vehicle);
                continue;
            }
            vehicle->SetPosition(StartPositions[i]);
            vehicle->SetRotation(Platform::Quat::Euler(0, static_cast<float>(StartAngleDegree), 0));
            vehicle->SetName(info.Name);
            car->lobbyPlayerInfo = info;
            // A car template may carry an AI even when a human drives it, so the AI is switched on
            // for bots and off for humans.
            if (car->ai != nullptr) car->ai->Active = info.IsBot;
            Players[info.Position] = car;
            (info.IsBot ? bots : humans).push_back(vehicle);
        }
    }
    SetUpCameras(humans, bots);
}

void RaceManager::SetUpCameras(const std::vector<Platform::Node*>& humans, const std::vector<Platform::Node*>& bots) {
    std::vector<RaceCameraController*> collected;
    for (RaceCameraController* camera : CameraControllers) {
        if (camera == nullptr) return;
        camera->GetNode().SetActive(false);
        // With several humans a single-player camera stays switched off and never becomes
        // available for selection.
        if (humans.size() > 1 && camera->IsSinglePlayerCamera) continue;
        camera->RefreshTargets();
        camera->botTargets = bots;
        camera->humanTargets = humans;
        collected.push_back(camera);
    }
    if (humans.size() == 1) InitRespawnButton(humans.front());
    cameraControllersAvailable_.insert(cameraControllersAvailable_.end(), collected.begin(), collected.end());
    // Without DynamicCameras the cameras stay inactive here, though the list of available ones has
    // been filled.
    if (!DynamicCameras) return;
    if (!cameraControllersAvailable_.empty())
        ChangeActiveCameraController(0);
    else
        LogPrinter::Error("No camera available found. Please ensure at least one camera is configurated in RaceManager inspector.");
}

// An index outside the list switches every available camera off, and currentCamera_ still takes
// that value.
void RaceManager::ChangeActiveCameraController(int index) {
    for (size_t i = 0; i < cameraControllersAvailable_.size(); ++i)
        if (RaceCameraController* camera = cameraControllersAvailable_[i])
            camera->GetNode().SetActive(static_cast<int>(i) == index);
    currentCamera_ = index;
}

// The list follows ascending positions, and because ranking is stable, cars that tie on everything
// keep that order.
std::vector<BaseController*> RaceManager::UpdatePlayersList() {
    std::vector<BaseController*> list;
    for (auto& [position, car] : Players) list.push_back(car);
    return list;
}

BaseController* RaceManager::PlayerAt(int position) {
    auto it = Players.find(position);
    return it == Players.end() ? nullptr : it->second;
}

// The zero-length step lets a countdown that is already at its end finish right here instead of
// waiting for the next Update.
void RaceManager::StartGameCountdownSequence() {
    countdownRemaining_ = static_cast<float>(StartGameCountDownTime);
    countingDown_ = true;
    CountdownStep(0);
}

bool RaceManager::CountdownStep(float frameTime) {
    if (!countingDown_) return false;
    countdownRemaining_ -= frameTime;
    // Control is given when one second is left, not at zero: a StartGameCountDownTime of 3 holds
    // the cars for about 2 seconds.
    if (countdownRemaining_ > 1) return false;
    countingDown_ = false;
    OnCountdownEnd();
    return true;
}

void RaceManager::OnCountdownEnd() {
    isPlaying_ = true;
    EnableControlForPlayers();
    currentGameTime_ = 0;
}

std::vector<BaseController*> RaceManager::Ranked(std::vector<BaseController*> racers) {
    Rank(racers);
    return racers;
}

// A FinalRank of 0 means not finished, so it is tested before the ranks are compared; otherwise 0
// would sort ahead of the winner. Final ranks 2, 0, 1 come out as 1, 2, 0. The comparison is
// strict, so equal racers are not swapped.
void RaceManager::Rank(std::vector<BaseController*>& racers) {
    auto ahead = [](const BaseController* a, const BaseController* b) {
        const bool af = a->FinalRank() != 0, bf = b->FinalRank() != 0;
        if (af != bf) return af;
        if (a->FinalRank() != b->FinalRank()) return a->FinalRank() < b->FinalRank();
        if (a->Score() != b->Score()) return a->Score() > b->Score();
        return a->DistanceToNextWaypoint() < b->DistanceToNextWaypoint();
    };
    // A stable insertion sort: a race has a handful of racers, and it needs no buffer.
    for (size_t i = 1; i < racers.size(); ++i)
        for (size_t k = i; k > 0 && ahead(racers[k], racers[k - 1]); --k) std::swap(racers[k], racers[k - 1]);
}

void RaceManager::Update() {
    const float frameTime = static_cast<float>(Platform::Host::Get().DeltaTime());
    // The countdown resumes a frame after it was started, as a frame routine would.
    if (countingDown_) {
        CountdownStep(frameTime);
        // The frame that ends the countdown adds nothing to the race time, which starts at 0 with
        // the next frame.
        return;
    }
    if (!isPlaying_) return;
    currentGameTime_ += frameTime;
    RankFrame();
}

// Ends the race in one of two ways: with the first finisher, or once every car has a final rank.
// In the first way only the leading car is asked, so when two cars arrive in the same frame the
// better ranked one decides the race.
void RaceManager::RankFrame() {
    std::vector<BaseController*> rank = Ranked(UpdatePlayersList());
    if (FirstFinisherEndsRace) {
        if (rank.empty() || !rank.front()->HasJustFinished(1)) return;
        DisableControlForPlayers();
        isPlaying_ = false;
        finalRanking_ = rank;
        ShowFinalRanking(rank);
        return;
    }
    // Going through the cars in ranking order settles arrivals within one frame: if rank 2 is
    // next, the better placed car is asked with 2 and the following one with 3.
    for (BaseController* car : rank)
        if (car->HasJustFinished(currentFinisherRank_)) {
            DisableControlForPlayer(*car);
            ++currentFinisherRank_;
        }
    if (std::all_of(rank.begin(), rank.end(), [](const BaseController* c) { return c->FinalRank() != 0; })) {
        DisableControlForPlayers();
        isPlaying_ = false;
        // The order above was taken before this frame's arrivals were handled, so the cars are
        // ranked again for the final list.
        finalRanking_ = Ranked(rank);
        ShowFinalRanking(finalRanking_);
    }
}

// Counts through the records, not the cars, so a participant whose vehicle failed to load leaves a
// null that is skipped, and the positions after it are still reached. A human's position doubles
// as its input id.
void RaceManager::EnableControlForPlayers() {
    const int count = static_cast<int>(playerInfos_.size());
    for (int key = 0; key < count; ++key) {
        BaseController* car = PlayerAt(key);
        if (car == nullptr) continue;
        car->EnableControls(car->lobbyPlayerInfo.IsBot ? -1 : key);
    }
}

void RaceManager::DisableControlForPlayers() {
    const int count = static_cast<int>(playerInfos_.size());
    for (int key = 0; key < count; ++key)
        if (BaseController* car = PlayerAt(key)) car->DisableControls();
}

void RaceManager::DisableControlForPlayer(BaseController& car) { car.DisableControls(); }

} // namespace Quarvel
