/*
 * Runs a two-car race from set-up to reported outcome. InitRace checks both units before it
 * changes its own state, then registers the participants, places the cars and stops them; InitCars
 * prepares bare cars with no sub-stage behind them. FinishTime sets isPlaying_, the flag that lets
 * FixedUpdate add up time, rank the cars and close the race. FinishRace passes the outcome to the
 * sub-stage through a delayed coroutine, while DoWinRace reports a win at once. LeaveRace drops
 * the car pointers and the camera list, which the next set-up fills again.
 */
#include "race/drag/TrackRaceManager.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/RaceCameraController.h"
#include "race/drag/TrackCarController.h"
#include "race/view/UnitRaceView.h"
#include "stages/SubStage.h"
#include "tables/Tables.h"

#include <algorithm>
#include <array>

namespace Quarvel {

namespace {

ParticipantInfo InfoOf(const Unit& unit, int position, bool isBot) {
    const DocUnit& row = unit.DocData();
    return ParticipantInfo{position, row.Name, row.RaceTemplatePath, -1, isBot, unit.Id};
}

// The car on the unit's loaded stage view, or the reason there is none.
TrackCarController* CarOf(Unit* unit, const char* who, std::string& missing) {
    // The checks run from the outside in, because each lookup dereferences what the one before it
    // found. Reasons are appended to the text, so one log line can name what lacks on both cars.
    if (unit == nullptr || unit->IsDisposed()) {
        missing += std::string(" ") + who + " has no unit;";
        return nullptr;
    }
    auto* view = unit->GetComponent<UnitStageView>();
    if (view == nullptr || view->templateTransform == nullptr) {
        missing += std::string(" ") + who + " has no loaded stage view;";
        return nullptr;
    }
    auto* car = view->templateTransform->GetComponent<TrackCarController>();
    if (car == nullptr || car->sceneObjectEntityIdComponent == nullptr) {
        missing += std::string(" ") + who + (car == nullptr ? " has no car controller;" : "'s car has no entity-id component;");
        return nullptr;
    }
    return car;
}

} // namespace

void TrackRaceManager::Awake() {
    sceneObjectEntityIdComponent = NodePtr() == nullptr ? nullptr : NodePtr()->GetComponent<SceneObjectEntityIdComponent>();
    // The race cameras under Global's root, in child order; a child without one leaves an empty
    // entry, which ends the camera set-up of a race.
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    for (size_t i = 0; root != nullptr && i < root->ChildCount(); ++i)
        CameraControllers.push_back(root->Child(i)->GetComponent<RaceCameraController>());
}

SubStage* TrackRaceManager::GetParent() const {
    // A sub-stage disposed while the race still runs reads as null here, so callers skip their
    // report. After InitCars subStage_ is empty and the answer is null as well.
    if (sceneObjectEntityIdComponent == nullptr || !subStage_ || subStage_->IsDisposed()) return nullptr;
    return subStage_.get();
}

// Clears what an earlier race left in the flags and the ranking. The clock is not touched here:
// FinishTime zeroes it at the go.
void TrackRaceManager::Bind() {
    isPlaying_ = false;
    hasOutcome_ = false;
    playerWon_ = false;
    playerRank.clear();
}

bool TrackRaceManager::InitRace(SubStage& race, bool canPlayerControl) {
    std::string missing;
    if (sceneObjectEntityIdComponent == nullptr) missing += " the race manager has no entity-id component;";
    Unit* playerUnit = UnitHelper::GetMyCar(race);
    Unit* enemy = race.enemyUnit ? race.enemyUnit.get() : nullptr;
    // Both cars are checked before the return below, so the log lists every reason at once. The
    // pointers are not kept, since InitPlayers looks the cars up again.
    CarOf(playerUnit, "the player's car", missing);
    CarOf(enemy, "the opponent", missing);
    if (!missing.empty()) {
        LogPrinter::Error("TrackRaceManager: sub-stage " + std::to_string(race.configId) + " cannot race:" + missing);
        return false;
    }
    sceneObjectEntityIdComponent->Set(&race);
    subStage_ = Ref<SubStage>(race);
    // One generator is seeded per race, and InitPlayers gives its address to both cars, so they
    // draw from a single shared sequence.
    random_.SetSeed(RandomGenerator::RandUInt32());
    Bind();
    ClearPlayer();
    // InitPlayers walks playerInfos_ and takes units by a running index, so these entries must
    // come out in the same order as the units array passed below: player first, then opponent.
    AddPlayer(InfoOf(*playerUnit, 0, false));
    AddPlayer(InfoOf(*enemy, 1, true));
    // On an empty camera list this only sets currentCamera_; InitCameras fills the list and
    // normally switches again.
    ChangeActiveCameraController(0);
    InitPlayers(canPlayerControl, {playerUnit, enemy});
    DisableControlForPlayers();
    return true;
}

// With subStage_ empty, the outcome is still kept in hasOutcome_ and playerWon_, but no sub-stage
// is told. The caller's seed makes the shared generator repeatable.
void TrackRaceManager::InitCars(TrackCarController& player, TrackCarController& bot, uint32_t seed) {
    subStage_ = {};
    random_.SetSeed(seed);
    Bind();
    ClearPlayer();
    Players.clear();
    TrackCarController* cars[2] = {&player, &bot};
    for (int i = 0; i < 2; ++i) {
        ParticipantInfo info{i, i == 0 ? "Player" : "Opponent", "", -1, i == 1, 0};
        AddPlayer(info);
        cars[i]->lobbyPlayerInfo = info;
        cars[i]->random = &random_;
        cars[i]->InitController(false);
        Players[i] = cars[i];
    }
    DisableControlForPlayers();
}

// Dereferences the units, their views and their cars without checks, so both units must have
// passed CarOf first, as they do in InitRace.
void TrackRaceManager::InitPlayers(bool canPlayerControl, std::array<Unit*, 2> units) {
    Players.clear();
    humans_.clear();
    bots_.clear();
    int i = 0;
    for (const auto& [position, info] : playerInfos_) {
        Unit* unit = units[static_cast<size_t>(i)];
        auto* view = unit->GetComponent<UnitStageView>();
        UnitStageViewSystem::SetActive(*view, true);
        // A car without an entry in StartPositions gets a default position instead of a read past
        // the end.
        Platform::Vec3 start = static_cast<size_t>(i) < StartPositions.size() ? StartPositions[static_cast<size_t>(i)] : Platform::Vec3{};
        UnitStageViewSystem::SetPosition(*view, start);
        UnitStageViewSystem::SetRotation(*view, Platform::Vec3{0, static_cast<float>(StartAngleDegree), 0});
        TrackCarController* car = view->templateTransform->GetComponent<TrackCarController>();
        UnitStageViewSystem::SetCarController(*view, car);
        car->SetUnit(unit);
        car->lobbyPlayerInfo = info;
        car->random = &random_;
        car->InitController(canPlayerControl);
        Players[position] = car;
        car->GetNode().SetName(info.Name);
        (info.IsBot ? bots_ : humans_).push_back(&car->GetNode());
        ++i;
    }
    InitCameras();
}

// Cameras are collected locally and appended at the end, so a null entry leaves
// cameraControllersAvailable_ as it was, although the cameras before it are already switched off.
// Because the list is appended to, LeaveRace has to empty it before the next InitRace, or cameras
// would be listed twice.
void TrackRaceManager::InitCameras() {
    std::vector<RaceCameraController*> collected;
    for (RaceCameraController* camera : CameraControllers) {
        if (camera == nullptr) return;
        camera->GetNode().SetActive(false);
        if (humans_.size() > 1 && camera->IsSinglePlayerCamera) continue;
        camera->RefreshTargets();
        camera->humanTargets = humans_;
        collected.push_back(camera);
    }
    cameraControllersAvailable_.insert(cameraControllersAvailable_.end(), collected.begin(), collected.end());
    if (!(DynamicCameras && cameraControllersAvailable_.empty())) ChangeActiveCameraController(0);
}

// With three cameras and index 0, camera 0 goes inactive while 1 and 2 go active. An index outside
// the list activates all of them.
void TrackRaceManager::ChangeActiveCameraController(int index) {
    // Inverted on purpose: the stage-show camera handler switches the stage camera after us.
    for (size_t i = 0; i < cameraControllersAvailable_.size(); ++i)
        if (RaceCameraController* camera = cameraControllersAvailable_[i])
            camera->GetNode().SetActive(static_cast<int>(i) != index);
    currentCamera_ = index;
}

std::vector<BaseController*> TrackRaceManager::UpdatePlayersList() {
    std::vector<BaseController*> list;
    for (auto& [position, car] : Players) list.push_back(car);
    return list;
}

BaseController* TrackRaceManager::PlayerAt(int position) {
    auto it = Players.find(position);
    return it == Players.end() ? nullptr : it->second;
}

void TrackRaceManager::FinishTime() {
    isPlaying_ = true;
    EnableControlForPlayers();
    if (SubStage* sub = GetParent()) sub->isStart = true;
    currentGameTime_ = 0;
}

void TrackRaceManager::FixedUpdate() {
    if (!isPlaying_) return;
    currentGameTime_ += static_cast<float>(Platform::Host::FixedDeltaTime());
    Rank();
    // An empty ranking must start `all` at false; otherwise a race without cars would count as
    // finished on its first step.
    bool any = false, all = !playerRank.empty();
    for (TrackCarController* car : playerRank) {
        any = any || car->isFinished;
        all = all && car->isFinished;
    }
    // FinishRace clears isPlaying_, so the next step returns early and the outcome is reported
    // once per go.
    if (FirstFinisherEndsRace ? any : all) FinishRace();
}

bool TrackRaceManager::Ahead(const TrackCarController* a, const TrackCarController* b) {
    // The finished flag outranks distance; only two finished cars compare times. The strict
    // comparisons below return false on equal values, which is what keeps ties in map order.
    if (a->isFinished != b->isFinished) return a->isFinished;
    if (a->isFinished) return a->raceFinishTime < b->raceFinishTime;
    return a->distanceTraveled() > b->distanceTraveled();
}

void TrackRaceManager::Rank() {
    playerRank.clear();
    // An insertion sort: stable, so an exact tie keeps the map order (the player first), and it
    // takes no buffer as a stable sort of the library would, every step.
    for (auto& [position, car] : Players) {
        // Each car is appended, then swapped forward while it is strictly ahead of its neighbour.
        // With the player at 100 and the opponent at 120, [player, opponent] becomes [opponent,
        // player]; at 100 each it stays.
        playerRank.push_back(car);
        for (size_t i = playerRank.size() - 1; i > 0 && Ahead(playerRank[i], playerRank[i - 1]); --i)
            std::swap(playerRank[i], playerRank[i - 1]);
    }
}

// Takes the front of playerRank as the winner, so Rank must have run in the same step. The flags
// change at once, while the sub-stage hears of the result only after the wait.
void TrackRaceManager::FinishRace() {
    isPlaying_ = false;
    hasOutcome_ = true;
    playerWon_ = !playerRank.empty() && !playerRank.front()->IsBot();
    if (SubStage* sub = GetParent()) ReportLater(Ref<SubStage>(*sub), playerWon_).Coroutine();
}

// Static and given its values up front, so nothing is read from the manager after the wait:
// leaving or restarting the race meanwhile cannot change what is reported. Without a timer it
// reports with no delay.
KivTask<> TrackRaceManager::ReportLater(Ref<SubStage> sub, bool playerWon) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time != nullptr && time->UnscaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, OutcomeDelayMs);
    // The sub-stage may have been disposed during the wait, so it is tested again before use.
    if (!sub || sub->IsDisposed()) co_return;
    if (playerWon) SubStageSystem::Win(*sub, true);
    else SubStageSystem::Lose(*sub);
}

// Does nothing once isPlaying_ is false, so a race already closed by FinishRace is not won again
// through here.
void TrackRaceManager::DoWinRace() {
    if (!isPlaying_) return;
    DisableControlForPlayers();
    isPlaying_ = false;
    if (SubStage* sub = GetParent()) SubStageSystem::Win(*sub, true);
}

// Controls go off while Players still holds the cars, since the clear below loses the pointers.
// The outcome flags and subStage_ stay until the next set-up.
void TrackRaceManager::LeaveRace() {
    for (auto& [position, car] : Players) car->DisableControls();
    // The drag race adds no pick-ups; a pooled one would go back to the sub-stage's pool here.
    speedUpObjectList.clear();
    gemItemList.clear();
    isPlaying_ = false;
    Players.clear();
    playerRank.clear();
    cameraControllersAvailable_.clear();
    currentGameTime_ = 0;
    playerInfos_.clear();
}

} // namespace Quarvel
