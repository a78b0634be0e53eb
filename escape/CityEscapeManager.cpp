/*
 * Runs one chase from placing the cars to handing over the result. InitRace checks and links the
 * cars, then Setup resets the run's state and draws its timing from a seeded generator; StartRace
 * opens the controls. FixedUpdate then drives the run by the player's distance against
 * TotalDistance. Curves, traffic and the police continue in coroutines, so isInCurve and
 * spawnPending keep curves and traffic apart, and the manager's handle is checked again after each
 * wait. Finish stops the run and tells the level whether it was won.
 */
#include "escape/CityEscapeManager.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeCameraController.h"
#include "escape/CityEscapeHelper.h"
#include "escape/NpcCarController.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {

constexpr int ChaseCameraIndex = 3;

float StepTime() { return static_cast<float>(Platform::Host::FixedDeltaTime()); }

// Depth first, starting with the node itself; of several nodes with the name, the first in child
// order wins.
Platform::Node* FindDeep(Platform::Node& node, const char* name) {
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Platform::Node* found = FindDeep(*node.Child(i), name)) return found;
    return nullptr;
}

// Waits on the scaled timer, so a changed time scale affects the wait. A zero, negative or NaN
// time, or no timer to wait on, continues at once; 1.5 seconds becomes 1500 ms.
KivTask<> WaitScaled(float seconds) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (!(seconds > 0) || time == nullptr || !time->ScaleTimerComponent) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(seconds * 1000));
}

// The unit's chase view, loaded under the parent; the view of a unit that already has one
// loaded is kept.
KivTask<UnitEscapeView*> CreateEscapeView(Ref<Unit> unit, Platform::Node* parent) {
    UnitEscapeView* view = unit->GetComponent<UnitEscapeView>();
    if (view == nullptr) view = unit->AddComponent<UnitEscapeView>();
    // The view may be disposed while the load is awaited, so it is held by reference and reported
    // as null in that case.
    Ref<UnitEscapeView> held(*view);
    if (!held->templateTransform) co_await UnitEscapeViewSystem::Load(held, parent);
    co_return held->IsDisposed() ? nullptr : held.get();
}

// Adds to the text instead of logging, so that a caller can check several cars and report every
// gap in one message.
template <class T>
T* CarOn(Unit* unit, const char* who, std::string& missing) {
    UnitEscapeView* view = unit == nullptr || unit->IsDisposed() ? nullptr : unit->GetComponent<UnitEscapeView>();
    T* car = view == nullptr || !view->templateTransform ? nullptr : view->templateTransform->GetComponent<T>();
    if (car == nullptr) missing += std::string(" ") + who + " has no loaded chase car;";
    return car;
}

// Links both ways: the car's node learns its unit, and the unit's view learns its car.
void Bind(BaseCar& car, Unit* unit) {
    if (unit == nullptr) return;
    if (car.sceneObjectEntityIdComponent == nullptr)
        car.sceneObjectEntityIdComponent = car.GetNode().GetOrAddComponent<SceneObjectEntityIdComponent>();
    car.sceneObjectEntityIdComponent->Set(unit);
    if (auto* view = unit->GetComponent<UnitEscapeView>()) UnitEscapeViewSystem::SetCar(*view, &car);
}

} // namespace

// Lets a side come at most twice running. After right then left the count is 0; a second left
// raises it to 1 and stays left; a third left draw raises it to 2, so the side flips to right and
// the count returns to 0.
ObstacleSide NextObstacleSide(bool drawnRight, bool lastIsRight, int32_t sameDirectionCount) {
    ObstacleSide side{drawnRight, 0};
    if (drawnRight != lastIsRight) return side;
    side.sameDirectionCount = sameDirectionCount + 1;
    if (side.sameDirectionCount > 1) {
        side.isRight = !drawnRight;
        side.sameDirectionCount = 0;
    }
    return side;
}

const DocCityEscapeConfig& CityEscapeManager::TablesConfig() { return CityEscapeHelper::TbCityEscapeConfig(); }

// A configuration set on the manager takes precedence over the loaded tables.
const DocCityEscapeConfig& CityEscapeManager::Config() const { return config != nullptr ? *config : TablesConfig(); }

// A multiplier of 2, a base speed of 10 and a game time of 30 give 600. Without a table row the
// game time is 0 and so is the distance.
float CityEscapeManager::TotalDistance() const { return Config().UnitSpeedMul * baseSpeed * gameDuration; }

float CityEscapeManager::XInterval() const { return Config().InitUnitInterval; }

// Searches from the root of the manager's own tree, so the named nodes may sit anywhere in the
// map.
Platform::Node* CityEscapeManager::FindInMap(const char* name) const {
    Platform::Node* root = GetNode().Root();
    return root == nullptr ? nullptr : FindDeep(*root, name);
}

Platform::Node* CityEscapeManager::StartPoint() const { return startPoint_.Get(); }

// The camera is optional: if the lookup fails, cameraControl stays unset and its users skip it.
void CityEscapeManager::Awake() {
    if (sceneObjectEntityIdComponent == nullptr) sceneObjectEntityIdComponent = GetNode().GetOrAddComponent<SceneObjectEntityIdComponent>();
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    Platform::Node* camera = root == nullptr ? nullptr : root->Child(ChaseCameraIndex);
    if (camera != nullptr) cameraControl = camera->GetComponent<CityEscapeCameraController>();
}

// All checks come before the first change, so a false return leaves the manager and the cars as
// they were. Past the checks, the player's unit, the scene and every car are known to be non-null.
bool CityEscapeManager::InitRace(CityEscape& level) {
    std::string missing;
    Unit* playerUnit = UnitHelper::GetMyCar(level);
    std::vector<NpcCarController*> npcs;
    for (size_t i = 0; i < level.npcList.size(); ++i)
        npcs.push_back(CarOn<NpcCarController>(level.npcList[i].get(), ("rival " + std::to_string(i)).c_str(), missing));
    PlayerController* player = CarOn<PlayerController>(playerUnit, "the player's car", missing);
    EntityScene* scene = UnitHelper::GetCurrentScene(level);
    if (scene == nullptr) missing += " the level is in no current scene;";
    if (!missing.empty()) {
        LogPrinter::Error("CityEscapeManager: chase level " + std::to_string(level.configId) + " cannot start:" + missing);
        return false;
    }
    if (sceneObjectEntityIdComponent != nullptr) sceneObjectEntityIdComponent->Set(&level);
    level_ = Ref<CityEscape>(level);
    ChaseSetup setup{&level.DocData(), UnitHelper::GetUnitSpeed(*scene, playerUnit->Id), RandomGenerator::RandUInt32(), npcs, player};
    // Binding comes before Setup because Setup calls Init on the cars, which by then have their
    // units.
    for (size_t i = 0; i < npcs.size(); ++i) Bind(*npcs[i], level.npcList[i].get());
    Bind(*player, playerUnit);
    if (CityEscapeCameraController* camera = cameraControl.Get()) camera->SetTarget(&player->GetNode());
    Setup(setup);
    return true;
}

// Clears what an earlier run left behind, so the manager can be set up again. Without a row the
// cars are still placed, but no curve or traffic timing is drawn.
void CityEscapeManager::Setup(const ChaseSetup& setup) {
    baseSpeed = setup.baseSpeed;
    gameDuration = setup.row == nullptr ? 0 : setup.row->GameTime;
    random.SetSeed(setup.seed);
    startPoint_ = FindInMap(StartPointName);
    spawnParent_ = FindInMap(SpawnParentName);
    cars.clear();
    playerRank.clear();
    obstacles.clear();
    obstacleTimer = 0;
    lastObstacleIsRight = false;
    sameDirectionCount = 0;
    spawnPending = false;
    policeCar = nullptr;
    policeArrived = helicopterArrived = false;
    NpcList.clear();
    for (size_t i = 0; i < setup.npcs.size(); ++i) {
        NpcCarController* npc = setup.npcs[i];
        npc->index = static_cast<int32_t>(i);
        NpcList.push_back(npc);
        // Rivals enter before the player, and Rank relies on this order for ties.
        cars.push_back(npc);
    }
    playerController = setup.player;
    if (playerController != nullptr) {
        playerController->touchActionFinishGuide = true;
        cars.push_back(playerController);
    }
    // Rank refills this list on every step; reserving the room here saves it from allocating then.
    playerRank.reserve(cars.size());
    obstacles.reserve(4);
    PlaceCars();
    if (setup.row != nullptr) DrawStart(*setup.row);
}

void CityEscapeManager::PlaceCars() {
    const std::vector<Vector3>& spawns = Config().CarSpawnPosList;
    // An empty list must leave here, as n would be zero in the remainder and division below.
    if (spawns.empty()) return;
    const size_t n = spawns.size();
    for (size_t i = 0; i < cars.size(); ++i) {
        const Vector3& at = spawns[i % n];
        // Cars beyond the number of spawn points reuse them one row further back. With 3 points
        // and an interval of 10, the car at index 4 takes point 1 with its x lowered by 10.
        const float x = at.x - XInterval() * static_cast<float>(i / n);
        cars[i]->GetNode().SetPosition({x, at.y, at.z});
        cars[i]->Init(*this);
    }
}

// The draws come from the seeded generator, so their order is part of the result: moving one
// changes what a given seed produces. A range with fewer than two entries keeps the values already
// in the members.
void CityEscapeManager::DrawStart(const DocCityEscape& row) {
    isStart = isInCurve = final = false;
    gameTimer = 0;
    hasCurve = row.HasCurve;
    if (row.CurveDurationRange.size() >= 2) minCurveDuration = row.CurveDurationRange[0], maxCurveDuration = row.CurveDurationRange[1];
    if (row.CurveIntervalRange.size() >= 2) minTimeBetweenCurves = row.CurveIntervalRange[0], maxTimeBetweenCurves = row.CurveIntervalRange[1];
    if (row.CurveCountRange.size() >= 2) minCurveCount = row.CurveCountRange[0], maxCurveCount = row.CurveCountRange[1];
    // The upper bound is exclusive, hence the + 1: a range of 1 to 3 can yield 1, 2 or 3.
    curvesInGame = random.RangeIntExcl(minCurveCount, maxCurveCount + 1);
    curveDuration = random.RangeFloatIncl(minCurveDuration, maxCurveDuration + 1);
    nextCurveTime = curveDuration + random.RangeFloatIncl(minTimeBetweenCurves, maxTimeBetweenCurves);
    const std::vector<float>& cooldown = Config().ObstacleCoolDownRange;
    if (cooldown.size() >= 2) obstacleCooldownMin = cooldown[0], obstacleCooldownMax = cooldown[1];
    nextObstacleTime = random.RangeFloatIncl(obstacleCooldownMin, obstacleCooldownMax + 1);
}

// Must follow Setup, whose DrawStart clears isStart. FixedUpdate does nothing until the flag is
// set here.
void CityEscapeManager::StartRace() {
    isStart = true;
    EnableControlForPlayers();
    CityEscapeViewSystem::SetSpeedLines(this, true);
    if (CityEscape* level = GetCityEscape()) level->isStart = true;
}

// Returns null for a level that was disposed during the run, so callers test the result each time.
CityEscape* CityEscapeManager::GetCityEscape() const { return level_ && !level_->IsDisposed() ? level_.get() : nullptr; }

void CityEscapeManager::Notify(const ChaseEvent& event) const {
    if (observer != nullptr) observer->OnChaseEvent(event);
}

void CityEscapeManager::FixedUpdate() {
    if (ChasePaused() || !isStart || playerController == nullptr) return;
    const float d = playerController->distance();
    const float total = TotalDistance();
    if (d >= total - Config().ShowFinalTipDistance) CityEscapeViewSystem::FinalStretch(this);
    // The flag makes the glide start once, 4 units before the finish: at 596 of 600.
    if (!final && d >= total - 4) {
        final = true;
        if (CityEscapeCameraController* camera = cameraControl.Get())
            camera->Final(playerController->Position() + Platform::Vec3{4, 0, 0}, 3);
    }
    // Returns before the timers and spawns, so nothing new begins in the step that ends the run.
    if (d >= total) {
        GameWin();
        return;
    }
    gameTimer += StepTime();
    obstacleTimer += StepTime();
    Arrivals();
    // Curves go before traffic: a curve that begins in this step sets isInCurve, which already
    // holds back Obstacles.
    Curves();
    Obstacles();
    Rank();
}

void CityEscapeManager::Arrivals() {
    const float total = TotalDistance();
    // Guards the division below; a run without length has no arrivals.
    if (!(total > 0)) return;
    const float share = playerController->distance() / total;
    // The threshold is a share of the whole way: 0.3 on a distance of 600 is reached at 180. The
    // flag is set before anything else, so the score and the event come once per run.
    if (!policeArrived && share >= Config().PoliceAppearDistance) {
        policeArrived = true;
        playerController->AddScore(ScoreType::Plice);
        Notify(ChaseEvent{ChaseEvent::Kind::Police});
        if (CityEscape* level = GetCityEscape()) BringPolice(Platform::Handle<CityEscapeManager>(this), Ref<CityEscape>(*level)).Coroutine();
    }
    if (!helicopterArrived && share >= Config().HelicopterAppearDistance) {
        helicopterArrived = true;
        playerController->AddScore(ScoreType::Helicopter);
        Notify(ChaseEvent{ChaseEvent::Kind::Helicopter});
        CityEscapeViewSystem::HelicopterArrived(this);
    }
}

void CityEscapeManager::Curves() {
    if (!hasCurve || playerController->distance() >= TotalDistance() - Config().ObstacleDoNotAppear) return;
    // A curve waits until the road is clear, including of a car that is still loading. One held
    // back starts on the first later step that meets the conditions.
    if (isInCurve || gameTimer < nextCurveTime || curvesInGame <= 0 || !obstacles.empty() || spawnPending) return;
    isInCurve = true;
    // The sides alternate instead of being drawn.
    isRightCurve = !isRightCurve;
    Notify(ChaseEvent{ChaseEvent::Kind::CurveWarning, isRightCurve});
    CityEscapeViewSystem::CurveWarning(this, isRightCurve);
    CurveSequence(Platform::Handle<CityEscapeManager>(this)).Coroutine();
}

// Static and working through a handle, because the manager can be destroyed during either wait;
// the handle is tested before each further use.
KivTask<> CityEscapeManager::CurveSequence(Platform::Handle<CityEscapeManager> self) {
    // The chase window's two-second warning, as the run's own wait.
    co_await WaitScaled(static_cast<float>(CurveWarningMs) / 1000.0f);
    if (!self) co_return;
    self->StartCurveForPlayers();
    if (self->playerController != nullptr) self->playerController->AddScore(ScoreType::Drift);
    self->Notify(ChaseEvent{ChaseEvent::Kind::CurveStart, self->isRightCurve});
    CityEscapeViewSystem::StartCurve(self.Get(), self->isRightCurve);
    co_await WaitScaled(self->curveDuration);
    if (self) self->EndCurve();
}

// Counts the finished curve and plans the next while any remain. The new time is measured on
// gameTimer: ending at 40 with a duration of 5 and an interval of 8 puts the next curve at 53.
void CityEscapeManager::EndCurve() {
    EndCurveForPlayers();
    isInCurve = false;
    CityEscapeViewSystem::EndCurve(this, isRightCurve);
    --curvesInGame;
    Notify(ChaseEvent{ChaseEvent::Kind::CurveEnd, isRightCurve});
    if (curvesInGame <= 0) return;
    curveDuration = random.RangeFloatIncl(minCurveDuration, maxCurveDuration + 1);
    nextCurveTime = gameTimer + curveDuration + random.RangeFloatIncl(minTimeBetweenCurves, maxTimeBetweenCurves);
}

// Every car takes over the player's multiplier, so this factor does not pull them apart during the
// curve.
void CityEscapeManager::StartCurveForPlayers() {
    const float mul = playerController == nullptr ? 1 : playerController->SpeedMul;
    for (BaseCar* car : cars) {
        car->SpeedMul = mul;
        car->StartCurve();
    }
    if (policeCar != nullptr) {
        policeCar->SpeedMul = mul;
        policeCar->StartCurve();
    }
}

void CityEscapeManager::EndCurveForPlayers() {
    for (BaseCar* car : cars) {
        // The player's multiplier was the source and was not replaced, so there is nothing to
        // restore for it.
        if (car != playerController) car->SpeedMul = car->OriginSpeedMul;
        car->EndCurve();
    }
    if (policeCar != nullptr) {
        policeCar->SpeedMul = policeCar->OriginSpeedMul;
        policeCar->EndCurve();
    }
}

void CityEscapeManager::EnableControlForPlayers() {
    for (BaseCar* car : cars) car->EnableControls();
    // The police car is kept outside cars, which leaves it out of the ranking but means it has to
    // be addressed separately.
    if (policeCar != nullptr) policeCar->EnableControls();
}

void CityEscapeManager::DisableControlForPlayers() {
    for (BaseCar* car : cars) car->DisableControls();
    if (policeCar != nullptr) policeCar->DisableControls();
}

void CityEscapeManager::Obstacles() {
    // One traffic car at a time. While its view loads, obstacles is still empty, so spawnPending
    // has to block a second spawn.
    if (obstacleTimer < nextObstacleTime || isInCurve || !obstacles.empty() || spawnPending) return;
    if (playerController->distance() >= TotalDistance() - Config().ObstacleDoNotAppear) return;
    CityEscape* level = GetCityEscape();
    if (level == nullptr) return; // traffic needs the level's units
    const ObstacleSide side = NextObstacleSide(random.RangeIntExcl(0, 2) == 0, lastObstacleIsRight, sameDirectionCount);
    lastObstacleIsRight = side.isRight;
    sameDirectionCount = side.sameDirectionCount;
    // Set before the coroutine starts: if that ran through without suspending, it would clear the
    // flag first, and setting it afterwards would block traffic for good.
    spawnPending = true;
    SpawnObstacle(Platform::Handle<CityEscapeManager>(this), Ref<CityEscape>(*level), side.isRight).Coroutine();
}

// The place is fixed before the view loads, so it is DestroyDistance ahead of where the player was
// when the spawn was decided. The right side uses spawn point 0 and the second entry of
// UnitZRange, the left side point 1 and the first entry.
KivTask<> CityEscapeManager::SpawnObstacle(Platform::Handle<CityEscapeManager> self, Ref<CityEscape> level, bool isRight) {
    const DocCityEscapeConfig& c = self->Config();
    Ref<Unit> unit(*CityEscapeSystem::CreatePedestrianCarUnit(*level));
    const size_t spawn = isRight ? 0 : 1;
    const float y = spawn < self->obstacleSpawnPoint.size() && self->obstacleSpawnPoint[spawn] ? self->obstacleSpawnPoint[spawn]->Position().y : 0;
    const Platform::Vec3 at{self->playerController->Position().x + c.DestroyDistance, y, isRight ? c.UnitZRange.at(1) : c.UnitZRange.at(0)};
    UnitEscapeView* view = co_await CreateEscapeView(unit, self->spawnParent_.Get());
    if (!self) co_return;
    PedestrianCar* car = view == nullptr || !view->templateTransform ? nullptr : view->templateTransform->GetComponent<PedestrianCar>();
    // The run may have ended during the load. The unit is then given back without an error; the
    // log entry is for a unit whose view has no car.
    if (car == nullptr || unit->IsDisposed() || !self->isStart) {
        self->spawnPending = false;
        if (car == nullptr) LogPrinter::Error("CityEscapeManager: traffic unit " + std::to_string(unit->ConfigId()) + " has no chase car");
        if (!unit->IsDisposed()) CityEscapeSystem::RemoveObstacleUnit(*level, *unit);
        co_return;
    }
    UnitEscapeViewSystem::LoadTip(*view, 3, false);
    UnitEscapeViewSystem::SetPosition(*view, at.x, at.y, at.z);
    UnitEscapeViewSystem::SetRotation(*view, c.UnitQuaternion.x, c.UnitQuaternion.y, c.UnitQuaternion.z);
    Bind(*car, unit.get());
    // The player and the side are set before Init, so they are in place when it runs.
    car->player = &self->playerController->GetNode();
    car->isRight = isRight;
    car->Init(*self);
    self->obstacles.push_back(car);
    // The cooldown starts when the car is on the road, so loading time does not count towards it.
    self->obstacleTimer = 0;
    self->nextObstacleTime = self->random.RangeFloatIncl(self->obstacleCooldownMin, self->obstacleCooldownMax + 1);
    self->spawnPending = false;
    self->Notify(ChaseEvent{ChaseEvent::Kind::Spawn, isRight});
}

// Takes the car out of the list before its unit is removed, so Rank no longer reaches it. A car
// that is not listed still has its unit removed.
void CityEscapeManager::RemoveObstacle(PedestrianCar& car) {
    for (auto it = obstacles.begin(); it != obstacles.end(); ++it) {
        if (*it != &car) continue;
        obstacles.erase(it);
        break;
    }
    Unit* unit = car.GetUnit();
    CityEscape* level = GetCityEscape();
    if (unit != nullptr && level != nullptr) CityEscapeSystem::RemoveObstacleUnit(*level, *unit);
}

KivTask<> CityEscapeManager::BringPolice(Platform::Handle<CityEscapeManager> self, Ref<CityEscape> level) {
    Unit* police = CityEscapeSystem::LoadUnit(*level);
    if (police == nullptr) co_return;
    co_await CreateEscapeView(Ref<Unit>(*police), self ? self->spawnParent_.Get() : nullptr);
    // If the run ended or the level was disposed during the load, the police car stays out of
    // play.
    if (!self || !self->isStart || level->IsDisposed()) co_return;
    self->InitPoliceCar(*level);
    CityEscapeViewSystem::PoliceArrived(self.Get(), *police);
}

void CityEscapeManager::InitPoliceCar(CityEscape& level) {
    std::string missing;
    Unit* unit = level.enemyUnit ? level.enemyUnit.get() : nullptr;
    PoliceCar* car = CarOn<PoliceCar>(unit, "the police", missing);
    if (car == nullptr || playerController == nullptr) {
        LogPrinter::Error("CityEscapeManager: chase level " + std::to_string(level.configId) + " has no police car:" + missing);
        return;
    }
    // From here on curves and control changes reach the police car too.
    policeCar = car;
    Bind(*car, unit);
    car->player = &playerController->GetNode();
    const std::vector<Vector3>& spawns = Config().CarSpawnPosList;
    const Vector3 first = spawns.empty() ? Vector3{} : spawns[0];
    // Starts behind the player, with height and lane from the first spawn point: a player at x =
    // 200 and a retreat distance of 30 give 170.
    const float x = playerController->Position().x - Config().PoliceRetreatDistance;
    if (auto* view = unit->GetComponent<UnitEscapeView>()) UnitEscapeViewSystem::SetPosition(*view, x, first.y, first.z);
    car->Init(*this);
}

void CityEscapeManager::Rank() {
    playerRank.clear();
    // An insertion sort: stable, so a tie keeps the order of `cars` (a rival ahead of the
    // player), and it takes no buffer every step.
    for (BaseCar* car : cars) {
        playerRank.push_back(car);
        // Greatest distance first: 50, 70 and 60 arriving in that order end as 70, 60, 50.
        for (size_t i = playerRank.size() - 1; i > 0 && playerRank[i]->distance() > playerRank[i - 1]->distance(); --i)
            std::swap(playerRank[i], playerRank[i - 1]);
    }
    Platform::Node* start = startPoint_.Get();
    for (size_t i = 0; i < playerRank.size(); ++i) {
        BaseCar* car = playerRank[i];
        const int32_t rank = static_cast<int32_t>(i) + 1;
        // Compares with the rank stored on the previous step, so it must be read before being
        // overwritten. A jump from third to first scores once, not twice.
        const bool improved = rank < car->rank;
        car->rank = rank;
        car->isFirst = i == 0;
        // Changes of place before the start point do not score; if the map has no start point,
        // every improvement does.
        if (car == playerController && improved && (start == nullptr || car->Position().x > start->Position().x))
            playerController->AddScore(ScoreType::Surpass);
    }
    if (playerController == nullptr) return;
    const float d = playerController->distance();
    for (PedestrianCar* traffic : obstacles) {
        // isSurpass makes each traffic car count once, even if it gets ahead and is passed again.
        // Drawing level is enough.
        if (traffic->isSurpass || traffic->distance() > d) continue;
        traffic->isSurpass = true;
        playerController->AddScore(ScoreType::Surpass);
    }
}

void CityEscapeManager::GameWin() {
    // A pass in the finishing step still counts.
    Rank();
    Finish(true);
}

void CityEscapeManager::GameLose() { Finish(false); }

// Clearing isStart stops FixedUpdate and makes a traffic or police load still under way give up.
// Observers get the total score before the level handles the result.
void CityEscapeManager::Finish(bool won) {
    if (playerController != nullptr) playerController->touchActionFinishGuide = false;
    isStart = false;
    // Matters for a loss in mid-run, where the camera still has its target and would otherwise go
    // on following.
    if (CityEscapeCameraController* camera = cameraControl.Get()) camera->canMove = false;
    DisableControlForPlayers();
    Notify(ChaseEvent{ChaseEvent::Kind::Finish, false, ScoreType::Great, playerController == nullptr ? 0 : playerController->totalScore});
    obstacles.clear(); // the level's win or loss disposes the traffic
    if (CityEscape* level = GetCityEscape()) {
        if (won) CityEscapeSystem::Win(*level);
        else CityEscapeSystem::Lose(*level);
    }
    CityEscapeViewSystem::Finished(this);
}

void CityEscapeManager::FinishGuide() { CityEscapeViewSystem::GuideFinished(this); }

} // namespace Quarvel
