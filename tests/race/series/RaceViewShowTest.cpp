// A series race opened by its view in the booted game: the race's map entered, its units made
// and given race views from their race templates, the spline race manager bound to them, the
// obstacles of the zones made from the race's own units, and the hide that clears it all.
#include "race/RaceTestSupport.h"

#include "blocks/items/BagComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/BagSpeedUpHandler.h"
#include "blocks/items/Item.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/KivTask.h"
#include "platform/Node.h"
#include "race/series/ObstacleCreateTrigger.h"
#include "race/series/RaceCarController.h"
#include "race/RaceComponent.h"
#include "race/series/SplineRaceManager.h"
#include "race/view/RaceView.h"
#include "race/view/UnitRaceView.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"
#include "ui/media/SkeletonViewComponent.h"

#include <cmath>
#include <string>

using namespace Quarvel;

namespace {

// Drives a race's view through show, racing and hide, and checks that the race, its units, their
// views and the manager agree about the same objects. Show creates units where the race has none,
// gives each racer a view with a loaded template node, and registers the node's car with the
// manager. A unit's car can therefore be reached in two ways, through the template node or through
// the view's own record, and the tests compare both. Show has to finish before the manager or a
// unit view is used. The work is spread over frames, so tests run some before they look at
// results.
class RaceViewShowTest : public RaceTest::RaceFixture {
protected:
    void SetUp() override {
        RaceTest::RaceFixture::SetUp();
        race = RaceComponentSystem::GetCurrent(Races());
        ASSERT_NE(race, nullptr);
        view = race->GetComponent<RaceView>();
        ASSERT_NE(view, nullptr);
    }
    // Runs frames until the task ends (at most two seconds of them) and takes its result.
    void Await(KivTask<> task) {
        // Stops as soon as the task is done, so a quick task costs few frames and one that hangs
        // fails the assertion below.
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    void Show() {
        Await(RaceViewSystem::Show(Ref<RaceView>(*view)));
        ASSERT_NE(view->raceManager, nullptr);
    }
    // Goes from the unit to its race view, to the loaded template node, to the controller on it.
    // It gives null if any of these is absent, so callers assert the result before using it.
    static RaceCarController* CarOf(Unit& unit) {
        auto* v = unit.GetComponent<UnitRaceView>();
        Platform::Node* object = v != nullptr ? v->templateTransform.Get() : nullptr;
        return object != nullptr ? object->GetComponent<RaceCarController>() : nullptr;
    }

    // The car the view's unit is driven by, as the manager recorded it.
    static RaceCarController* Recorded(const UnitRaceView& v) { return v.carController ? &*v.carController : nullptr; }

    Race* race = nullptr;
    RaceView* view = nullptr;
};

TEST_F(RaceViewShowTest, ShowEntersTheMapMakesTheUnitsAndTheirViewsAndBindsTheManager) {
    // Without this the later check on the enemy would not prove that Show made it.
    ASSERT_FALSE(race->enemyUnit) << "start-up makes no series car";
    // Cleared so that the count of the show event at the end covers this one show.
    RaceTest::Trace().clear();
    Show();
    Map* map = MapHelper::GetCurrent(Current());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->configId, race->DocData().MapId);
    ASSERT_NE(view->templateObjTransform, nullptr);
    EXPECT_EQ(view->unitSpawnTrans, view->templateObjTransform->Find("UnitSpawnTrans"));
    EXPECT_EQ(view->raceManager->GetNode().Name(), "SimpleRaceManager");
    EXPECT_EQ(view->raceManager->GetParent(), race);
    ASSERT_TRUE(race->enemyUnit) << "the show made the race's units";
    // One obstacle unit for each entry of the race's list.
    EXPECT_EQ(race->obstaclesUnitList.size(), race->DocData().ObstaclesEnableList.size());
    // The 1 is the enemy. The player's own car is not part of this count.
    EXPECT_EQ(SeriesCars(), 1 + static_cast<int>(race->obstaclesUnitList.size()));
    Unit* mine = UnitHelper::GetMyCar(*race);
    ASSERT_NE(mine, nullptr);
    struct Racer {
        const char* name;
        Unit* unit;
        int position;
        bool bot;
    };
    // The player has position 0 and the enemy position 1, and only the enemy is marked as a bot.
    // The positions are keys of the manager's Players.
    for (const Racer& r : {Racer{"the player's car", mine, 0, false}, Racer{"the enemy", race->enemyUnit.get(), 1, true}}) {
        SCOPED_TRACE(r.name);
        auto* unitView = r.unit->GetComponent<UnitRaceView>();
        ASSERT_NE(unitView, nullptr);
        Platform::Node* object = unitView->templateTransform.Get();
        ASSERT_NE(object, nullptr) << "loaded from " << r.unit->DocData().RaceTemplatePath;
        EXPECT_TRUE(object->ActiveInHierarchy());
        EXPECT_EQ(object->Parent(), view->unitSpawnTrans);
        auto* skin = unitView->GetComponent<SkeletonViewComponent>();
        ASSERT_NE(skin, nullptr) << "a car's race view is skinned from its equipment";
        EXPECT_NE(skin->skeleton, nullptr);
        RaceCarController* car = CarOf(*r.unit);
        ASSERT_NE(car, nullptr);
        // Both routes to the car must end at the same controller, or later effects on the unit
        // would reach another car than the one that races.
        EXPECT_EQ(Recorded(*unitView), car) << "the manager records the car it drives";
        // Asserted first because at() throws on a missing key.
        ASSERT_EQ(view->raceManager->Players.count(r.position), 1u);
        EXPECT_EQ(view->raceManager->Players.at(r.position), car);
        EXPECT_EQ(car->GetUnit(), r.unit);
        EXPECT_EQ(car->lobbyPlayerInfo.IsBot, r.bot);
        // The top speed comes from the unit's own race speed, not from whatever the template was
        // saved with.
        EXPECT_EQ(car->MaximumVelocity, UnitHelper::GetUnitRaceSpeed(Current(), r.unit->Id));
        EXPECT_FALSE(car->IsPlaying()) << "nothing starts before the count-down";
    }
    EXPECT_TRUE(race->isShow);
    EXPECT_EQ(RaceTest::Count("show " + std::to_string(race->configId)), 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// Show makes units only where they are missing. The same pointer before and after proves that the
// enemy was kept and not made again.
TEST_F(RaceViewShowTest, ARaceWithItsUnitsKeepsThem) {
    RaceSystem::LoadUnit(*race);
    const Unit* enemy = race->enemyUnit.get();
    Show();
    EXPECT_EQ(race->enemyUnit.get(), enemy);
    EXPECT_NE(enemy->GetComponent<UnitRaceView>(), nullptr);
}

TEST_F(RaceViewShowTest, HideClearsTheManagerAndDropsThePlayersView) {
    Show();
    // Gives the track time to produce its gems. The assertion after it makes sure there is
    // something for the hide to clear.
    game.RunFrames(60);
    SplineRaceManager& manager = *view->raceManager;
    ASSERT_FALSE(manager.gemItemList.empty());
    Unit* mine = UnitHelper::GetMyCar(*race);
    // Fetched before the hide, because the hide removes the view that leads to it.
    Platform::Node* mineObject = mine->GetComponent<UnitRaceView>()->templateTransform.Get();
    // The two racers are treated differently: the player's view is removed from its unit, while
    // the enemy keeps its view and template and is just switched off. That is why the second show
    // below can switch the very same enemy view on again.
    RaceSystem::Hide(*race);
    EXPECT_EQ(mine->GetComponent<UnitRaceView>(), nullptr);
    EXPECT_TRUE(manager.Players.empty());
    EXPECT_TRUE(manager.PlayerInfos().empty());
    EXPECT_TRUE(manager.gemItemList.empty());
    EXPECT_TRUE(manager.speedUpObjectList.empty());
    EXPECT_FALSE(manager.IsRacing());
    EXPECT_FALSE(mineObject != nullptr && mineObject->ActiveInHierarchy()) << "the player's car leaves the track";
    auto* enemyView = race->enemyUnit->GetComponent<UnitRaceView>();
    ASSERT_NE(enemyView, nullptr);
    EXPECT_FALSE(enemyView->templateTransform->ActiveSelf()) << "the race was not won: the enemy is hidden";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    // A second show races again on the same units.
    Show();
    // Two and not four: the cleared manager holds no entries from the first show.
    EXPECT_EQ(view->raceManager->Players.size(), 2u);
    EXPECT_TRUE(enemyView->templateTransform->ActiveSelf());
}

// Follows one obstacle from the trigger to a driving car. The zone takes the race's unit at the
// current obstacle index, has a race view made for it under its spawn point, and the manager then
// lists and starts its car.
TEST_F(RaceViewShowTest, AZoneMakesItsObstacleFromTheRacesNextUnitThroughItsRaceView) {
    Show();
    SplineRaceManager& manager = *view->raceManager;
    ASSERT_TRUE(manager.obstacleTemplates.empty()) << "the race has units: no templates";
    game.RunFrames(1);
    Unit* mine = UnitHelper::GetMyCar(*race);
    RaceCarController* car = CarOf(*mine);
    ASSERT_NE(car, nullptr);
    // Zones are looked up by the names in the race's list, so the first entry must also exist as a
    // node of the map template.
    const std::string zoneName = race->DocData().ObstaclesEnableList.at(0);
    Platform::Node* zoneNode = view->templateObjTransform->Find(zoneName);
    ASSERT_NE(zoneNode, nullptr) << zoneName;
    ASSERT_TRUE(zoneNode->ActiveSelf());
    auto* zone = zoneNode->GetComponent<ObstacleCreateTrigger>();
    ASSERT_NE(zone, nullptr);
    // Stands for the player's car driving into the zone. The obstacle is created over the next
    // frames, hence the run that follows.
    zone->OnTriggerEnter(*car->BodyCollider());
    game.RunFrames(5);
    ASSERT_EQ(manager.obstacleList.size(), 1u);
    Unit* obstacle = race->obstaclesUnitList.at(0).get();
    // The index now points to the next unit, so a further zone would not use unit 0 again.
    EXPECT_EQ(race->currentObstacleIndex, 1);
    auto* obstacleView = obstacle->GetComponent<UnitRaceView>();
    ASSERT_NE(obstacleView, nullptr);
    Platform::Node* object = obstacleView->templateTransform.Get();
    ASSERT_NE(object, nullptr) << "loaded from " << obstacle->DocData().RaceTemplatePath;
    EXPECT_EQ(object->Parent(), zone->spawnTrans);
    RaceCarController* obstacleCar = object->GetComponent<RaceCarController>();
    ASSERT_NE(obstacleCar, nullptr);
    EXPECT_EQ(manager.obstacleList.front(), obstacleCar);
    EXPECT_EQ(Recorded(*obstacleView), obstacleCar) << "the manager records the car it drives";
    EXPECT_EQ(obstacleCar->GetUnit(), obstacle);
    EXPECT_EQ(obstacleCar->MaximumVelocity, UnitHelper::GetUnitRaceSpeed(Current(), obstacle->Id));
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_TRUE(obstacleCar->IsPlaying()) << "an obstacle drives at once";
    const Platform::Vec3 at = zone->spawnTrans->Position();
    const Platform::Vec3 placed = object->Position();
    // The obstacle may land anywhere within the zone's radius, measured on the ground plane. The
    // small extra covers rounding.
    EXPECT_LE(std::hypot(placed.x - at.x, placed.z - at.z), zone->radius + 1e-3f);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    // The hide of a race not won hides the obstacle's view too.
    RaceSystem::Hide(*race);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(RaceViewShowTest, TheBagsSpeedUpReachesTheRacingCarThroughItsRaceView) {
    Show();
    view->raceManager->StartRace();
    // Lets the count-down run out. The car has to be playing before the item is used.
    game.RunFrames(150);
    Unit* mine = UnitHelper::GetMyCar(*race);
    RaceCarController* car = CarOf(*mine);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->IsPlaying());
    constexpr int32_t SpeedUpProp = 9001;
    ASSERT_TRUE(BagHelper::Add(Current(), SpeedUpProp, 1));
    Item* prop = BagComponentSystem::Get(*BagHelper::GetMyBag(Current()), SpeedUpProp);
    ASSERT_NE(prop, nullptr);
    const DocProp& row = RaceTest::T().TbProp.Get(SpeedUpProp);
    BP_SpeedUp handler;
    // Started without being awaited, so the frames after it let the effect arrive.
    handler.Use(Ref<Item>(*prop), Ref<Entity>(*mine)).Coroutine();
    game.RunFrames(2);
    EXPECT_TRUE(car->IsOnSpeedBoost());
    // The multiplier is taken straight from the item's table row, so a changed table value does
    // not break the test.
    EXPECT_EQ(car->MaximumVelocitySpeedUpItemMul, row.Value);
    // The view only points at the car: once the race is left, a car destroyed with its template
    // is no longer reached.
    RaceSystem::Hide(*race);
    Unit* enemy = race->enemyUnit.get();
    auto* enemyView = enemy->GetComponent<UnitRaceView>();
    // The record outlives the hide, so the null after the destruction is due to the destruction
    // alone.
    ASSERT_NE(Recorded(*enemyView), nullptr);
    game.Host().Destroy(enemyView->templateTransform.Get());
    game.RunFrames(1);
    EXPECT_EQ(Recorded(*enemyView), nullptr);
    // Using the item on a unit whose car is gone must simply pass. Nothing is checked afterwards
    // because getting through the frame is the result.
    handler.Use(Ref<Item>(*prop), Ref<Entity>(*enemy)).Coroutine();
    game.RunFrames(1);
}

} // namespace
