// The engine objects of the booted game name the entity they show: board cells and their parts,
// the car's fitting area, a series race's gems, and the chase's manager and cars. Each is found
// again as the child with that id of a component the reader knows, with its domain scene's ids.
#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTask.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "escape/BaseCar.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/UIEscapeMatch.h"
#include "merge/MergeGridComponent.h"
#include "platform/Node.h"
#include "race/Race.h"
#include "race/RaceComponent.h"
#include "race/series/GemRaceItem.h"
#include "race/series/SplineRaceManager.h"
#include "race/view/RaceView.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;

// Named: the unity build puts this file beside others with helpers of the same names.
namespace entityids {

// Both helpers look the scene up anew on each call and dereference the result unchecked, so they
// may be called only once SetUp has brought the game to its started state.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }

// Searches depth first, the node itself before its children, so when several nodes share a name
// the first one met from the top wins. Null means that nothing in this subtree has the name.
Platform::Node* Named(Platform::Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Platform::Node* found = Named(*node.Child(i), name)) return found;
    return nullptr;
}
// Searches one root's whole tree before the next root, so a deep match under an earlier root beats
// a shallow one under a later root.
Platform::Node* Named(const Platform::Host& host, const std::string& name) {
    for (Platform::Node* root : host.Roots())
        if (Platform::Node* found = Named(*root, name)) return found;
    return nullptr;
}

// The object's ids name the entity and its domain scene.
void ExpectNames(const Platform::Node* object, const Entity& entity, const std::string& what) {
    // A failed ASSERT leaves only this helper and the calling test carries on, so a caller that
    // uses the object afterwards has to guard against null itself.
    ASSERT_NE(object, nullptr) << what;
    const auto* ids = object->GetComponent<SceneObjectEntityIdComponent>();
    ASSERT_NE(ids, nullptr) << what;
    const EntityScene* scene = EntitySceneHelper::DomainScene(entity);
    ASSERT_NE(scene, nullptr) << what;
    EXPECT_EQ(ids->EntityId, entity.Id) << what;
    EXPECT_EQ(ids->EntityInstanceId, entity.InstanceId()) << what;
    EXPECT_EQ(ids->EntitySceneId, scene->Id) << what;
    EXPECT_EQ(ids->EntitySceneInstanceId, scene->InstanceId()) << what;
}

class EntityIdBindingTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can take a
    // started game for granted.
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
    }
    // Queues a console line and plays two frames, because the callers read the board straight
    // afterwards and need the command to have taken effect.
    void Run(const std::string& line) {
        game.Console().Enqueue(line, true);
        game.RunFrames(2);
    }
    // The framework builds a new fixture for each test, so no test sees the board, race or chase
    // another one left behind.
    TestSupport::HeadlessGame game;
};

TEST_F(EntityIdBindingTest, BoardCellsTheirPartsAndTheCarsFittingAreaNameTheirEntities) {
    MergeGridComponent& board = *MergeGridComponentSystem::GetMy(Client());
    Platform::Node* window = Named(game.Host(), "UI_Merge");
    ASSERT_NE(window, nullptr);
    // Comes before the loop so that the part check inside it has an item to look at. The lookup of
    // cell 1's ES_Item further down depends on it too.
    Run("CreateItem 1001");
    // Counts the unlocked cells the loop really checked. Without the total of 6 below, a board
    // with no unlocked cell would pass with nothing compared.
    int cells = 0;
    for (const auto& [id, grid] : board.childDict) {
        if (!GridSystem::IsUnlock(*grid)) continue;
        ++cells;
        // For configId 1 this gives Panel/EG_MergeGridGroup/ES_MergeGrid1/EG_Drop, the same node
        // the part is taken from after the loop.
        const std::string cell = "Panel/EG_MergeGridGroup/ES_MergeGrid" + std::to_string(grid->configId) + "/EG_Drop";
        Platform::Node* drop = window->Find(cell);
        ExpectNames(drop, *grid, cell);
        // ExpectNames has already reported the missing node; skipping keeps the next lines from
        // dereferencing null while the other cells are still checked.
        if (drop == nullptr) continue;
        // The drop's reader: the board's child of that id.
        EXPECT_EQ(board.GetChild<MergeGrid>(drop->GetComponent<SceneObjectEntityIdComponent>()->EntityId), grid.get());
        if (grid->item) ExpectNames(drop->Find("ES_Item"), *grid, cell + "/ES_Item: the part names its cell");
    }
    EXPECT_EQ(cells, 6);

    // A part taken off the board lets go of its cell.
    Platform::Node* part = window->Find("Panel/EG_MergeGridGroup/ES_MergeGrid1/EG_Drop/ES_Item");
    ASSERT_NE(part, nullptr);
    // Taken while the part is still on the board, since the path may no longer find it after
    // ClearAll. The checks below therefore rely on the node and its component outliving the
    // removal.
    const auto* ids = part->GetComponent<SceneObjectEntityIdComponent>();
    Run("ClearAll");
    // Zero is the unbound value: a part that kept its old ids would still lead a reader to the
    // cell it has left.
    EXPECT_EQ(ids->EntityId, 0);
    EXPECT_EQ(ids->EntitySceneId, 0);

    Unit* car = UnitHelper::GetMyCar(Client());
    ASSERT_NE(car, nullptr);
    auto* equipment = car->GetComponent<EquipmentComponent>();
    ASSERT_NE(equipment, nullptr);
    // The area is bound to the equipment component, which is an entity with ids of its own, and
    // not to the car that holds it.
    ExpectNames(Named(game.Host(), "ES_Equipment")->Find("EG_Drop"), *equipment, "the car's fitting area");
}

TEST_F(EntityIdBindingTest, ASeriesRacesGemsNameTheirRace) {
    Race* race = RaceComponentSystem::GetCurrent(*Current().GetComponent<RaceComponent>());
    ASSERT_NE(race, nullptr);
    KivTask<> shown = RaceViewSystem::Show(Ref<RaceView>(*race->GetComponent<RaceView>()));
    // The task moves on only while frames are played. The cap of 120 frames turns a show that
    // never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 120 && !shown.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    game.RunFrames(60); // the items are placed a moment after the show
    SplineRaceManager* manager = race->GetComponent<RaceView>()->raceManager;
    ASSERT_NE(manager, nullptr);
    ExpectNames(&manager->GetNode(), *race, "the race's manager");
    // An empty list would let the loop below pass without checking a single gem.
    ASSERT_FALSE(manager->gemItemList.empty());
    for (Platform::Node* gem : manager->gemItemList) {
        ExpectNames(gem, *race, gem->Name());
        // Compares pointers, so the gem has to lead back to this very Race object and not merely
        // to one with equal ids.
        EXPECT_EQ(gem->GetComponent<GemRaceItem>()->GetRace(), race);
    }
}

TEST_F(EntityIdBindingTest, TheChasesManagerNamesItsLevelAndEachCarItsUnit) {
    auto& chase = *Current().GetComponent<CityEscapeComponent>();
    CityEscape& level = *CityEscapeComponentSystem::GetCurrent(chase);
    auto& windows = *Client().GetComponent<UIComponent>();
    KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(windows), Ref<CityEscape>(level));
    for (int i = 0; i < 600 && !went.IsCompleted(); ++i) game.RunFrames(1);
    // The order matters: the result is read only when the task has completed, and entering must
    // also have succeeded, not just ended.
    ASSERT_TRUE(went.IsCompleted() && went.GetResult());
    // Waits at most 60 * 30 = 1800 frames and stops early once the level starts.
    for (int i = 0; i < 60 * 30 && !level.isStart; ++i) game.RunFrames(1);
    CityEscapeManager* manager = CityEscapeViewSystem::Of(&level)->cityEscapeManager.Get();
    ASSERT_NE(manager, nullptr);
    ExpectNames(&manager->GetNode(), level, "the chase's manager");
    EXPECT_EQ(chase.GetChild<CityEscape>(manager->sceneObjectEntityIdComponent->EntityId), &level);

    // A copy, so the police car can be added below without touching the manager's own list.
    std::vector<BaseCar*> cars = manager->cars;
    for (int i = 0; i < 60 * 60 && manager->policeCar == nullptr; ++i) game.RunFrames(1);
    // Only a car that exists is added, so the loop can dereference each entry. If none came within
    // 3600 frames, the EXPECT below reports it and the remaining cars are still checked.
    if (manager->policeCar != nullptr) cars.push_back(manager->policeCar);
    ASSERT_GE(cars.size(), 2u) << "the player and the rivals";
    EXPECT_NE(manager->policeCar, nullptr) << "the police come during the run";
    for (BaseCar* car : cars) {
        Unit* unit = car->GetUnit();
        ASSERT_NE(unit, nullptr) << car->GetNode().Name();
        ExpectNames(&car->GetNode(), *unit, car->GetNode().Name());
        auto* view = unit->GetComponent<UnitEscapeView>();
        ASSERT_NE(view, nullptr);
        // Checks the opposite direction: the node names the unit, and the unit's view must point
        // back at the same node. Two cars with swapped views would fail here.
        EXPECT_EQ(view->templateTransform.Get(), &car->GetNode()) << "the unit's own chase object";
    }
    EXPECT_EQ(manager->playerController->GetUnit(), UnitHelper::GetMyCar(Client()));
}

} // namespace entityids
