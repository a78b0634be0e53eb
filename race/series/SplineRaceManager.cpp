/*
 * Runs one spline race from binding to teardown. InitRace or InitCars binds the race, records
 * which car takes which position, starts the item coroutine and sets the cars up with their
 * controls off; StartRace then begins the count-down, whose end turns the controls on. From there
 * Update ranks the cars each frame and, if FirstFinisherEndsRace is set, passes the result to
 * RaceSystem once the front car finishes. The coroutines hold the manager by Handle and test it
 * again after a wait, since it can be destroyed while they are suspended. LeaveRace gives the
 * items back before it clears the lists that name them.
 */
#include "race/series/SplineRaceManager.h"

#include "cars/Unit.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/AssetKeyTable.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"
#include "race/series/CarEffects.h"
#include "race/series/GemRaceItem.h"
#include "race/series/ObstacleCreateTrigger.h"
#include "race/RaceCameraController.h"
#include "race/series/RaceCarAI.h"
#include "race/series/RaceCarController.h"
#include "race/series/SpeedUpItem.h"
#include "race/view/UnitRaceView.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <algorithm>

namespace Quarvel {

namespace {

// Without a unit the info keeps its position and bot flag but has empty names and the id -1; Place
// tests for the empty name when it logs a racer that has no car.
ParticipantInfo InfoOf(Unit* unit, int position, bool isBot) {
    ParticipantInfo info{position, "", "", -1, isBot, 0};
    if (unit == nullptr) return info;
    const DocUnit& row = unit->DocData();
    info.Name = row.Name;
    info.VehicleName = row.RaceTemplatePath;
    info.EntityId = unit->Id;
    return info;
}

// Goes from unit to race view to template node to controller. A gap at any step gives null, which
// Place logs before it skips the racer.
RaceCarController* CarOf(Unit* unit) {
    auto* view = unit != nullptr ? unit->GetComponent<UnitRaceView>() : nullptr;
    Platform::Node* object = view != nullptr ? view->templateTransform.Get() : nullptr;
    return object != nullptr ? object->GetComponent<RaceCarController>() : nullptr;
}

// The unit's race view keeps the car the race drives, for what acts on the unit (the bag's props).
void Record(Unit* unit, RaceCarController& car) {
    if (auto* view = unit != nullptr ? unit->GetComponent<UnitRaceView>() : nullptr) RaceCarViewSystem::SetCar(*view, &car);
}

} // namespace

void SplineRaceManager::Awake() {
    if (sceneObjectEntityIdComponent == nullptr) sceneObjectEntityIdComponent = GetNode().GetComponent<SceneObjectEntityIdComponent>();
    Players.clear();
    cameraControllersAvailable_.clear();
    // Positions set beforehand are kept. Only an empty list is filled from the node's children,
    // and their order becomes the order of the start slots.
    if (StartPositions.empty())
        if (Platform::Node* starts = GetNode().Find("StartPositions"))
            for (Platform::Node* start : starts->Children()) StartPositions.push_back(start->Position());
    // Only direct children of the camera root are looked at, and those without a
    // RaceCameraController are passed over.
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    for (size_t i = 0; root != nullptr && i < root->ChildCount(); ++i)
        if (auto* camera = root->Child(i)->GetComponent<RaceCameraController>()) CameraControllers.push_back(camera);
}

// A disposed race counts as no race, here and in GetParent, so callers need only a null test
// although race_ still holds the object.
EntityScene* SplineRaceManager::Scene() const { return race_ && !race_->IsDisposed() ? EntitySceneHelper::DomainScene(*race_) : nullptr; }

Race* SplineRaceManager::GetParent() const { return race_ && !race_->IsDisposed() ? race_.get() : nullptr; }

// Has to run before InitRaceItem, which reads the race through GetParent and draws the gem sides
// from random_. Clearing isPlaying_ keeps Update from ranking until the count-down has ended.
void SplineRaceManager::Bind(Race& race, uint32_t seed) {
    if (sceneObjectEntityIdComponent != nullptr) sceneObjectEntityIdComponent->Set(&race);
    race_ = Ref<Race>(race);
    random_.SetSeed(seed);
    isPlaying_ = false;
}

void SplineRaceManager::InitPlayerInfo(Unit* player, Unit* enemy) {
    ClearPlayer();
    AddPlayer(InfoOf(player, 0, false));
    AddPlayer(InfoOf(enemy, 1, true));
}

void SplineRaceManager::InitRace(Race& race) {
    Bind(race, RandomGenerator::RandUInt32());
    Unit* player = UnitHelper::GetMyCar(race);
    Unit* enemy = race.enemyUnit ? race.enemyUnit.get() : nullptr;
    InitPlayerInfo(player, enemy);
    // The index here is the position given in InitPlayerInfo: 0 for the player, 1 for the enemy.
    // InitPlayers finds the cars by that number, so both places must change together.
    placements_ = {{CarOf(player), player}, {CarOf(enemy), enemy}};
    // Started without being awaited, so the cars are set up while the items may still be loading.
    InitRaceItem(Platform::Handle<SplineRaceManager>(this)).Coroutine();
    ChangeActiveCameraController(0);
    ManagerStart();
}

void SplineRaceManager::InitCars(Race& race, RaceCarController& player, RaceCarController& bot, uint32_t seed) {
    Bind(race, seed);
    ParticipantInfo playerInfo{0, "Player", player.GetNode().Name(), -1, false, 0};
    ParticipantInfo botInfo{1, "Enemy", bot.GetNode().Name(), -1, true, 0};
    ClearPlayer();
    AddPlayer(playerInfo);
    AddPlayer(botInfo);
    // With null units Place skips the race view and the speed lookup, so it leaves MaximumVelocity
    // as it finds it.
    placements_ = {{&player, nullptr}, {&bot, nullptr}};
    InitRaceItem(Platform::Handle<SplineRaceManager>(this)).Coroutine();
    ChangeActiveCameraController(0);
    ManagerStart();
}

void SplineRaceManager::ManagerStart() {
    // Comes first because DisableControlForPlayers walks the Players map that this call fills.
    InitPlayers();
    UpdateNoPlayersCollisions();
    DisableControlForPlayers();
}

void SplineRaceManager::InitPlayers() {
    std::vector<ParticipantInfo> order = StartOrder();
    std::vector<Platform::Node*> humans, bots;
    Players.clear();
    // If EnoughStartPositions refuses, no car is placed and Players stays empty, which the loops
    // over it accept.
    if (EnoughStartPositions(order.size()))
        for (size_t i = 0; i < order.size(); ++i) {
            // The loop index is the start slot, while Position names the racer. If the start order
            // holds positions 1 and 0, the enemy gets StartPositions[0] and the player
            // StartPositions[1]. A position beyond placements_ gets an empty placement, which
            // Place reports.
            const size_t position = static_cast<size_t>(order[i].Position);
            Place(order[i], i, position < placements_.size() ? placements_[position] : Placement{}, humans, bots);
        }
    SetUpCameras(humans, bots);
    if (!DynamicCameras) ChangeActiveCameraController(0);
}

void SplineRaceManager::Place(const ParticipantInfo& info, size_t index, Placement placement, std::vector<Platform::Node*>& humans,
                              std::vector<Platform::Node*>& bots) {
    RaceCarController* car = placement.car;
    if (car == nullptr) {
        LogPrinter::Error("SplineRaceManager: " + (info.Name.empty() ? std::string("a racer") : info.Name) + " has no race car view; it does not race");
        return;
    }
    Platform::Node& object = car->GetNode();
    if (placement.unit != nullptr) UnitRaceViewHelper::SetUnitRaceViewActive(*placement.unit, true);
    object.SetActive(true);
    object.SetPosition(StartPositions[index]);
    object.SetRotation(Platform::Quat::Euler(0, static_cast<float>(StartAngleDegree), 0));
    Record(placement.unit, *car);
    car->InitController();
    if (car->behaviour != nullptr) car->behaviour->InitBehaviour();
    car->SetUnit(placement.unit);
    if (car->splineProjector != nullptr) car->splineProjector->SetSpline(splineRace.Get());
    // Only a unit that belongs to a scene has its top speed looked up; otherwise the car keeps the
    // value it has.
    if (placement.unit != nullptr) {
        if (EntityScene* scene = EntitySceneHelper::DomainScene(*placement.unit)) car->MaximumVelocity = UnitHelper::GetUnitRaceSpeed(*scene, placement.unit->Id);
    }
    // Keyed by the racer's position and not by start slot, so a shuffled start order doesn't
    // change the key.
    Players[info.Position] = car;
    object.SetName(info.Name);
    // SpeedUpItem reacts to the PlayerCar tag alone, so this choice also decides which cars the
    // pads push.
    object.SetTag(info.IsBot ? "AICar" : "PlayerCar");
    car->lobbyPlayerInfo = info;
    if (car->ai != nullptr) {
        // Active is set after Start so that this choice stands whatever Start does to it: on for a
        // bot, off for a human.
        car->ai->Start();
        car->ai->Active = info.IsBot;
    }
    (info.IsBot ? bots : humans).push_back(&object);
}

void SplineRaceManager::StartRace() { StartGameCountdownSequence(); }

void SplineRaceManager::OnCountdownEnd() {
    // Set here and not in StartRace, so neither ranking nor race time runs during the count-down.
    isPlaying_ = true;
    if (Race* race = GetParent()) race->isStart = true;
    EnableControlForPlayers();
    currentGameTime_ = 0;
}

void SplineRaceManager::Update() {
    const float frameTime = static_cast<float>(Platform::Host::Get().DeltaTime());
    // A count-down frame goes to CountdownStep alone, so even the frame that ends it adds nothing
    // to the race time.
    if (countingDown_) {
        CountdownStep(frameTime);
        return;
    }
    if (!isPlaying_) return;
    currentGameTime_ += frameTime;
    // The list is refilled in place: a steady frame allocates nothing for it.
    playerRank.clear();
    // Obstacle cars live in obstacleList and are left out, so one of them can't be ranked or win.
    for (auto& [position, car] : Players) playerRank.push_back(car);
    Rank(playerRank);
    // Only the front car of the ranked list is asked. FinishRace then clears isPlaying_, so the
    // next frames return early and the result isn't reported again.
    if (!FirstFinisherEndsRace || playerRank.empty() || !playerRank.front()->HasJustFinished(1)) return;
    DisableControlForPlayers();
    FinishRace(*playerRank.front());
}

void SplineRaceManager::FinishRace(BaseController& winner) {
    // Cleared before the race is looked up, so ranking stops even when the race is already
    // disposed and no result can be given.
    isPlaying_ = false;
    Race* race = GetParent();
    if (race == nullptr) return;
    if (winner.lobbyPlayerInfo.IsBot)
        RaceSystem::Lose(*race);
    else
        RaceSystem::Win(*race);
}

void SplineRaceManager::DoWinRace() {
    // Before the count-down ends, or after a result, isPlaying_ is false and the call does
    // nothing, so a race can't be won twice this way.
    if (!isPlaying_) return;
    DisableControlForPlayers();
    isPlaying_ = false;
    if (Race* race = GetParent()) RaceSystem::Win(*race);
}

void SplineRaceManager::DisableControlForPlayers() {
    for (auto& [position, car] : Players)
        if (car != nullptr) car->DisableControls();
    for (BaseController* car : obstacleList) car->DisableControls();
}

void SplineRaceManager::RecycleItem(Platform::Node* item) {
    EntityScene* scene = Scene();
    auto* pool = scene != nullptr ? scene->GetComponent<SceneObjectPoolContainer>() : nullptr;
    // Only an item with a BehaviourPoolObject in a scene that has a pool goes back to it. Others,
    // such as those FetchItem instantiates for a race without a scene, are destroyed.
    if (pool != nullptr && item->GetComponent<BehaviourPoolObject>() != nullptr)
        SceneObjectPoolContainerSystem::Recycle(*pool, item);
    else
        Platform::Host::Get().Destroy(item);
}

// The item lists still name the recycled nodes afterwards, so ClearData has to follow, as it does
// in LeaveRace.
void SplineRaceManager::LeaveAction() {
    for (auto& [position, car] : Players) {
        car->DisableControls();
        car->StopMoveCurrently();
    }
    for (BaseController* car : obstacleList) {
        car->DisableControls();
        car->StopMoveCurrently();
    }
    for (Platform::Node* item : speedUpObjectList) RecycleItem(item);
    for (Platform::Node* item : gemItemList) RecycleItem(item);
}

void SplineRaceManager::ClearData() {
    isPlaying_ = false;
    countingDown_ = false;
    currentGameTime_ = 0;
    Players.clear();
    obstacleList.clear();
    playerRank.clear();
    cameraControllersAvailable_.clear();
    speedUpObjectList.clear();
    gemItemList.clear();
    ClearPlayer();
    placements_.clear();
    // Holds only the copies made from obstacleTemplates. Cars that came from a unit's view aren't
    // in this list and are merely dropped from obstacleList.
    for (Platform::Node* copy : obstacleCopies_) Platform::Host::Get().Destroy(copy);
    obstacleCopies_.clear();
}

void SplineRaceManager::LeaveRace() {
    LeaveAction();
    ClearData();
}

// The key is taken by value so that the coroutine owns it across the wait.
KivTask<Platform::Node*> SplineRaceManager::FetchItem(Platform::Handle<SplineRaceManager> self, std::string key) {
    EntityScene* scene = self ? self->Scene() : nullptr;
    auto* pool = scene != nullptr ? scene->GetComponent<SceneObjectPoolContainer>() : nullptr;
    if (pool != nullptr) {
        KivTask<Platform::Node*> fetched = SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), key, &self->GetNode(), false);
        Platform::Node* item = co_await std::move(fetched);
        co_return item;
    }
    // A race without a scene (tests, the bench) instantiates the item's template by its key.
    Platform::Host& host = Platform::Host::Get();
    std::vector<std::string> errors;
    const Platform::AssetKeyTable keys = Platform::AssetKeyTable::ReadFolder(host.Assets().Root(), "ui/keys", errors);
    const std::optional<std::string> path = keys.Resolve(key);
    Platform::Template* tpl = path ? host.Assets().Load<Platform::Template>(*path) : nullptr;
    // An unknown key and a template that doesn't load both end in null, at which InitRaceItem
    // stops.
    if (tpl == nullptr || !self) {
        LogPrinter::Error("SplineRaceManager: no race item template for the key '" + key + "'");
        co_return nullptr;
    }
    co_return host.Assets().Instantiate(*tpl, &self->GetNode());
}

KivTask<> SplineRaceManager::InitRaceItem(Platform::Handle<SplineRaceManager> self) {
    Race* race = self ? self->GetParent() : nullptr;
    if (race == nullptr) co_return;
    // Keeps the race alive across the waits below, because the gems are given the raw pointer
    // after them.
    const Ref<Race> hold(*race);
    const DocRace& row = race->DocData();
    const Tables& tables = *TableConfigComponent::Instance->tables;
    for (const auto& trigger : self->obstacleCreateTriggers)
        if (ObstacleCreateTrigger* zone = trigger.Get())
            zone->GetNode().SetActive(std::find(row.ObstaclesEnableList.begin(), row.ObstaclesEnableList.end(), zone->GetNode().Name()) != row.ObstaclesEnableList.end());
    const DocRaceItem& pad = tables.TbRaceItem.Get(row.SpeedUpItemId);
    for (size_t i = 0; i < row.SpeedUpSpawnList.size(); ++i) {
        KivTask<Platform::Node*> fetched = FetchItem(self, pad.Path);
        Platform::Node* item = co_await std::move(fetched);
        // The manager is tested before it is touched again after each fetch. A null item ends the
        // coroutine, so the positioning pass at the end doesn't run either.
        if (!self || item == nullptr) co_return;
        if (auto* speedUp = item->GetComponent<SpeedUpItem>()) speedUp->Init(self->splineRace.Get(), pad.Value);
        self->speedUpObjectList.push_back(item);
    }
    const DocRaceItem& gem = tables.TbRaceItem.Get(row.GemItemId);
    for (float p : row.GemItemSpawnList) {
        // The count is found by the point's value, so a point listed twice takes the count of its
        // first entry. Points 0.2, 0.5, 0.2 with counts 3, 1, 4 give rows of 3, 1 and 3 gems; a
        // point without a count gets none.
        const size_t first = static_cast<size_t>(std::find(row.GemItemSpawnList.begin(), row.GemItemSpawnList.end(), p) - row.GemItemSpawnList.begin());
        const int32_t n = first < row.GemItemSpawnCount.size() ? row.GemItemSpawnCount[first] : 0;
        // Drawn once per row, so its gems share one side, and drawn even for a row of no gems.
        const float side = self->random_.Bool() ? self->gemSpawnRadius : -self->gemSpawnRadius;
        for (int32_t i = 0; i < n; ++i) {
            KivTask<Platform::Node*> fetched = FetchItem(self, gem.Path);
            Platform::Node* item = co_await std::move(fetched);
            if (!self || item == nullptr) co_return;
            item->SetLocalScale({1, 1, 1});
            // With p at 0.3 and a gemDistance of 0.01, three gems get the progress values 0.30,
            // 0.31 and 0.32.
            if (auto* g = item->GetComponent<GemRaceItem>()) g->Init(self->splineRace.Get(), gem.Value, p + self->gemDistance * static_cast<float>(i), side, race);
            self->gemItemList.push_back(item);
        }
    }
    // Positioning waits until every item is fetched and the delay has passed; without a timer it
    // follows at once.
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time != nullptr && time->ScaleTimerComponent) {
        KivTask<> wait = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ItemPlaceDelayMs);
        co_await std::move(wait);
    }
    if (!self) co_return;
    // Pads were added in the order of SpeedUpSpawnList, so equal indices belong together. If
    // ClearData ran during the wait, the list is empty and nothing is moved.
    for (size_t i = 0; i < self->speedUpObjectList.size() && i < row.SpeedUpSpawnList.size(); ++i)
        if (auto* speedUp = self->speedUpObjectList[i]->GetComponent<SpeedUpItem>()) speedUp->SetPos(row.SpeedUpSpawnList[i]);
    for (Platform::Node* item : self->gemItemList)
        if (auto* g = item->GetComponent<GemRaceItem>()) g->SetPos();
}

// Follows the set-up order of Place but gives no start slot and no entry in Players. Being in
// obstacleList is what lets DisableControlForPlayers and LeaveAction reach the car. Its controls
// go on at once, with no count-down.
void SplineRaceManager::ReadyObstacle(RaceCarController& car, Unit* unit) {
    Record(unit, car);
    car.InitController();
    if (car.behaviour != nullptr) car.behaviour->InitBehaviour();
    car.SetUnit(unit);
    if (unit != nullptr)
        if (EntityScene* scene = EntitySceneHelper::DomainScene(*unit)) car.MaximumVelocity = UnitHelper::GetUnitRaceSpeed(*scene, unit->Id);
    obstacleList.push_back(&car);
    if (car.ai != nullptr) {
        car.ai->Start();
        car.ai->Active = true;
    }
    car.EnableControls(-1);
}

KivTask<> SplineRaceManager::InitObstacles(Platform::Handle<SplineRaceManager> self, Platform::Node* spawnTrans, float radius) {
    Race* race = self ? self->GetParent() : nullptr;
    if (race == nullptr || spawnTrans == nullptr) co_return;
    Unit* unit = RaceSystem::PickObstacle(*race);
    if (unit == nullptr) co_return;
    Platform::Node* object = nullptr;
    // The counter is read after PickObstacle, less one. At 5 with three templates the index is 4,
    // and 4 % 3 picks the second template.
    const size_t index = static_cast<size_t>(race->currentObstacleIndex - 1);
    if (!self->obstacleTemplates.empty()) {
        // A race without units copies its obstacle templates in turn.
        object = Platform::Host::Get().Assets().Instantiate(*self->obstacleTemplates[index % self->obstacleTemplates.size()], spawnTrans);
        self->obstacleCopies_.push_back(object);
        // The copy isn't this unit's view, so ReadyObstacle must neither record it there nor take
        // the unit's speed.
        unit = nullptr;
    } else {
        KivTask<> created = UnitRaceViewHelper::CreateView(Ref<Unit>(*unit), spawnTrans);
        co_await std::move(created);
        if (!self) co_return;
        auto* view = unit->GetComponent<UnitRaceView>();
        object = view != nullptr ? view->templateTransform.Get() : nullptr;
    }
    if (object == nullptr) co_return;
    // Only x and z of the random point are used, so the car keeps the spawn point's height. With a
    // radius of 10, a point of (0.5, 0.8, -0.3) moves it by 5 in x and -3 in z.
    const Platform::Vec3 spot = self->random_.InsideUnitSphere();
    const Platform::Vec3 at = spawnTrans->Position();
    object->SetActive(true);
    object->SetPosition({at.x + spot.x * radius, at.y, at.z + spot.z * radius});
    object->SetLocalEulerAngles({0, 0, 0});
    if (RaceCarController* car = object->GetComponent<RaceCarController>()) self->ReadyObstacle(*car, unit);
}

} // namespace Quarvel
