// The garage car view between maps, the view following its unit, the race views hidden with an
// unfinished race, and a drifting car's steady frame.
#include "../CarViewSupport.h"

#include "blocks/items/ItemHelper.h"
#include "cars/UnitFactory.h"
#include "cars/view/UnitViewHelper.h"
#include "merge/MergePublish.h"
#include "platform/Canvas.h"
#include "race/Race.h"
#include "race/RaceEvents.h"
#include "race/view/UnitRaceView.h"
#include "support/AllocationCounter.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;
using CarView::CarViewFixture;

namespace {

// Drives the garage systems, the unit helpers and the race event, then reads the result off the
// scene nodes, skin entries and current animation. The fixture supplies a car already placed on a
// world map, so most tests begin with a view that exists. Node pointers and instance ids are
// compared to tell a moved view from a rebuilt one. The race test makes its own units with bare
// nodes as race views.
class GarageCarViewTest : public CarViewFixture {};

// Adds up the three axis differences, so the tolerance covers the whole vector: 0.00005 off on
// each axis sums to 0.00015 and fails.
bool Near(Platform::Vec3 a, Platform::Vec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-4f; }

TEST_F(GarageCarViewTest, TheCarViewMovesBetweenAnchorsAndIsMadeOnce) {
    Platform::Node* object = Template();
    const int64_t viewId = View().InstanceId();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Parent(), worldMap->Find("车辆位置"));
    EXPECT_TRUE(Near(object->Position(), {4, -2, 0}));
    EXPECT_EQ(object->GetComponentInChildren<Platform::Canvas>(true)->sortingOrder, 4);

    Platform::Node* workshop = NewMap("WorkshopMap", {-3, 1, 0});
    ShowOn(workshop);
    // The sorting order is set apart from the move: the canvas had 4 on the world map and must
    // read 0 after this call.
    GarageSpotComponentViewSystem::SetOrderLayer(GarageView(), 0);
    EXPECT_EQ(Template(), object);
    EXPECT_EQ(View().InstanceId(), viewId);
    EXPECT_EQ(object->Parent(), workshop->Find("车辆位置"));
    EXPECT_TRUE(Near(object->Position(), {-3, 1, 0}));
    EXPECT_TRUE(Near(Car().Position(), {-3, 1, 0}));
    EXPECT_EQ(object->GetComponentInChildren<Platform::Canvas>(true)->sortingOrder, 0);

    // Switched off by hand, so the next show has to turn the existing object on again as well as
    // move it.
    object->SetActive(false);
    ShowOn(worldMap);
    EXPECT_EQ(View().InstanceId(), viewId);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->Parent(), worldMap->Find("车辆位置"));
    EXPECT_EQ(CurrentAnim(), "idle") << "each show redraws the car and plays its idle once";
}

TEST_F(GarageCarViewTest, TheShownSpotsFinalFormDressesTheCar) {
    auto baseSkin = [&] {
        std::vector<std::string> names;
        for (const auto& entry : SkeletonViewComponentSystem::Animation(Skeleton()).GetSkeleton()->GetSkin()->Entries()) names.push_back(entry.name);
        return names;
    };
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The frame slot is emptied before part 1001 goes in, so the "body_1" entry can be put down to
    // that part.
    EquipSlotSystem::RemoveItem(Slot(EquipmentType::Frame));
    Fit(1001);
    GarageSpotComponentViewSystem::RefreshUnit(GarageView());
    EXPECT_TRUE(has(baseSkin(), "body_1"));
    const GarageSpot* finalForm = nullptr;
    // Takes the first final form in the dictionary's order; the test needs at least one such row
    // in the tables.
    for (const auto& [id, spot] : Spots().childDict)
        if (spot->DocUnit().IsFinalForm && finalForm == nullptr) finalForm = spot.get();
    ASSERT_NE(finalForm, nullptr);
    GarageSpotComponentSystem::SetCurrentShow(Spots(), *finalForm);
    GarageSpotComponentViewSystem::RefreshUnit(GarageView());
    // The expected body comes from the final form's own base frame. That skin path must differ
    // from "body_1", or the last two checks would contradict each other.
    const std::string body = ItemHelper::GetItemEquipmentDoc(finalForm->DocUnit().BaseFrame)->SkinPath;
    EXPECT_TRUE(has(baseSkin(), body)) << body;
    EXPECT_FALSE(has(baseSkin(), "body_1"));
}

TEST_F(GarageCarViewTest, TheViewFollowsItsUnitAndTheWorldStraightensIt) {
    UnitViewHelper::SetUnitViewScale(Car(), {2, 2, 2});
    EXPECT_TRUE(Near(Template()->LocalScale(), {2, 2, 2}));
    UnitViewHelper::SetUnitViewPosition(Car(), {1, 2, 3});
    EXPECT_TRUE(Near(Template()->Position(), {1, 2, 3}));
    // The tilt is put straight on the node, behind the unit's back, so only showing the world can
    // bring it back to 0.
    Template()->SetLocalEulerAngles({0, 0, 30});
    ShowWorld();
    EXPECT_TRUE(Near(Template()->LocalEulerAngles(), {0, 0, 0}));
    EXPECT_EQ(CurrentAnim(), "world_drift loop");
}

TEST_F(GarageCarViewTest, AnUnfinishedRaceHidesTheRivalsAndObstaclesRaceViews) {
    auto withRaceView = [&](int32_t row) {
        Unit* unit = UnitFactory::CreateUnit(Current(), {row, UnitType::Car});
        unit->AddComponent<UnitRaceView>()->templateTransform = Host().CreateNode("race view");
        return unit;
    };
    auto shown = [](Unit* unit) { return unit->GetComponent<UnitRaceView>()->templateTransform->ActiveSelf(); };
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        Unit* rival = withRaceView(201);
        Unit* obstacle = withRaceView(401);
        // This unit belongs to no race and is the control: its view must stay active in both
        // rounds.
        Unit* other = withRaceView(402);
        auto* race = Current().AddChild<Race>();
        race->isComplete = complete;
        race->enemyUnit = Ref<Unit>(*rival);
        race->obstaclesUnitList.push_back(Ref<Unit>(*obstacle));
        MergePublish::Forget(Current(), HideRaceEvent{Ref<Race>(*race)});
        EXPECT_EQ(shown(rival), complete);
        EXPECT_EQ(shown(obstacle), complete);
        EXPECT_TRUE(shown(other));
        // The race drops its references before it goes; each round makes three new units and a new
        // race.
        race->enemyUnit = nullptr;
        race->obstaclesUnitList.clear();
        race->Dispose();
    }
}

TEST_F(GarageCarViewTest, ASteadyFrameWithTheCarDriftingAllocatesNothing) {
    ShowWorld();
    ASSERT_EQ(CurrentAnim(), "world_drift loop");
    Frames(120); // the first frames fill the pools
    // Created after the warm-up, so the 120 frames above stay out of the count and only the next
    // 60 must be free of allocations.
    TestSupport::AllocationCounter counter;
    Frames(60);
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
