// Entering maps: each map's object is made on its first entry and afterwards only shown and
// hidden, exactly one map shows, and the camera rig is placed from the entered map's row.
#include "MapsTestSupport.h"

#include "blocks/items/ItemHelper.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "tables/Tables.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"

#include <stdexcept>
#include <string>

using namespace Quarvel;
using MapsTest::MapsFixture;

namespace {

constexpr int32_t WorldMap = 1;   // the first row, the idle world's map
constexpr int32_t StripMap = 2;   // the drag strip
constexpr int32_t ChapterMap = 3; // touch moves the camera here
constexpr int32_t WorkshopMap = 4;

// Whether the entered map's object existed the moment the entry ended.
KivTask<bool> EnteredWithObject(Ref<EntityScene> scene, int32_t id) {
    KivTask<> entered = MapHelper::EnterMap(scene, id);
    co_await std::move(entered);
    co_return MapViewSystem::GetCurrentObject(*scene) != nullptr;
}

bool Shown(Platform::Node* object) { return object != nullptr && object->ActiveSelf(); }

using MapEnterTest = MapsFixture;

TEST_F(MapEnterTest, TheFirstEntryOfARunHidesTheNeverLoadedFirstRowAndShowsTheEnteredMap) {
    // A fresh map component, as a run starts: current is the first row, nothing loaded.
    Current().RemoveComponent<MapComponent>();
    auto* maps = Current().AddComponent<MapComponent>();
    MapComponentViewSystem::Load(*maps->AddComponent<MapComponentView>());
    EXPECT_EQ(maps->currentId, ItemHelper::LoadedTables().TbMap.DataList().front().Id);
    EXPECT_EQ(maps->childDict.size(), ItemHelper::LoadedTables().TbMap.DataList().size());
    Await(Enter(WorkshopMap));
    EXPECT_EQ(maps->currentId, WorkshopMap);
    EXPECT_FALSE(ViewOf(WorldMap).hasLoaded);
    EXPECT_EQ(ObjectOf(WorldMap), nullptr);
    EXPECT_TRUE(Shown(ObjectOf(WorkshopMap)));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(MapEnterTest, EachMapIsMadeOnceAndOnlyTheCurrentOneShows) {
    ASSERT_EQ(Maps().currentId, WorldMap) << "the world entered its map at start-up";
    Platform::Node* world = ObjectOf(WorldMap);
    ASSERT_TRUE(Shown(world));
    Await(Enter(WorkshopMap));
    Platform::Node* shop = ObjectOf(WorkshopMap);
    EXPECT_TRUE(Shown(shop));
    EXPECT_FALSE(Shown(world));
    Await(Enter(WorldMap));
    EXPECT_EQ(ObjectOf(WorldMap), world) << "shown again, not made again";
    EXPECT_TRUE(Shown(world));
    EXPECT_FALSE(Shown(shop));
    Await(Enter(WorkshopMap));
    EXPECT_EQ(ObjectOf(WorkshopMap), shop);
}

TEST_F(MapEnterTest, EnteringTheCurrentMapHidesAndShowsItAndPlacesTheCameraAgain) {
    Await(Enter(ChapterMap));
    Platform::Node* object = ObjectOf(ChapterMap);
    Mover().SetPositionImmediate({5, 5, 5});
    Await(Enter(ChapterMap));
    EXPECT_EQ(ObjectOf(ChapterMap), object);
    EXPECT_TRUE(Shown(object));
    const Vector3& first = MapOf(ChapterMap).DocData().CameraFirstPos;
    EXPECT_EQ(Mover().GetNode().Position(), (Platform::Vec3{first.x, first.y, first.z}));
}

TEST_F(MapEnterTest, TouchMovesTheCameraOnlyOnAMapThatAllowsIt) {
    ASSERT_FALSE(MapOf(WorldMap).DocData().CanTouchMove);
    ASSERT_TRUE(MapOf(ChapterMap).DocData().CanTouchMove);
    EXPECT_FALSE(Mover().CanTouchMove) << "off from the camera view's wake and the world's map";
    EXPECT_FALSE(Zoom().canMove);
    Await(Enter(ChapterMap));
    EXPECT_TRUE(Mover().CanTouchMove);
    EXPECT_TRUE(Zoom().canMove);
    Await(Enter(WorldMap));
    EXPECT_FALSE(Mover().CanTouchMove);
    EXPECT_FALSE(Zoom().canMove);
}

// Resource loads end inside their call, so a load in flight is held open here by hand: the view
// is marked loading, and its end comes through EndLoad as the load's own end does.
TEST_F(MapEnterTest, AnEntryDuringTheLoadInFlightWaitsForItsObject) {
    MapView& view = ViewOf(StripMap);
    view.isLoading = true;
    KivTask<bool> second = EnteredWithObject(Ref<EntityScene>(Current()), StripMap);
    game.RunFrames(2);
    EXPECT_FALSE(second.IsCompleted()) << "returned before the map existed";
    Platform::Node* object = game.Host().CreateNode("DragStrip");
    MapViewSystem::EndLoad(view, object, nullptr);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.GetResult());
    EXPECT_FALSE(view.isLoading);
    EXPECT_TRUE(Shown(object));
}

TEST_F(MapEnterTest, ALoadEndingAfterAnotherMapWasEnteredLeavesItsObjectHidden) {
    MapView& strip = ViewOf(StripMap);
    strip.isLoading = true;
    KivTask<> toStrip = Enter(StripMap);
    Await(Enter(ChapterMap));
    Platform::Node* object = game.Host().CreateNode("DragStrip");
    MapViewSystem::EndLoad(strip, object, nullptr);
    ASSERT_TRUE(toStrip.IsCompleted());
    toStrip.GetResult();
    EXPECT_EQ(Maps().currentId, ChapterMap);
    EXPECT_TRUE(Shown(ObjectOf(ChapterMap)));
    EXPECT_FALSE(Shown(object)) << "two maps shown at once";
    EXPECT_FALSE(Shown(ObjectOf(WorldMap)));
}

TEST_F(MapEnterTest, AFailedLoadFailsEveryWaiterClearsTheFlagAndTheNextEntryTriesAgain) {
    // The scene's key table without the chapter map: its asset cannot be made.
    auto* resources = Current().GetComponent<ResourcesComponent>();
    ASSERT_NE(resources, nullptr);
    const Platform::Handle<ResourcesReferenceContainer> keys = resources->referenceContainer;
    resources->referenceContainer = game.Host().CreateNode("NoKeys")->AddComponent<ResourcesReferenceContainer>();
    KivTask<> failed = Enter(ChapterMap);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_ANY_THROW(failed.GetResult());
    EXPECT_FALSE(ViewOf(ChapterMap).isLoading) << "the flag stays set for good";
    EXPECT_FALSE(ViewOf(ChapterMap).hasLoaded);

    resources->referenceContainer = keys;
    Await(Enter(ChapterMap));
    EXPECT_TRUE(ViewOf(ChapterMap).hasLoaded);
    EXPECT_TRUE(Shown(ObjectOf(ChapterMap)));

    // A caller waiting on a load that fails fails with it.
    MapView& strip = ViewOf(StripMap);
    strip.isLoading = true;
    KivTask<> waiting = Enter(StripMap);
    MapViewSystem::EndLoad(strip, nullptr, std::make_exception_ptr(std::runtime_error("no strip")));
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_THROW(waiting.GetResult(), std::runtime_error);
    EXPECT_FALSE(strip.isLoading);
}

TEST_F(MapEnterTest, AnIdWithoutAMapFailsNamingItAndHidesNothing) {
    Platform::Node* world = ObjectOf(WorldMap);
    KivTask<> entered = Enter(99);
    ASSERT_TRUE(entered.IsCompleted());
    try {
        entered.GetResult();
        ADD_FAILURE() << "entered an unknown map";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("no map with id 99"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Maps().currentId, WorldMap);
    EXPECT_TRUE(Shown(world));
}

} // namespace
