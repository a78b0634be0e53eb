// The workshop on screen with a map object: the show makes the workshop's map current, puts the car
// on that map's car anchor in front, and its handlers straighten the car; the view releases the object
// when it goes. A locked workshop shows nothing.
#include "../RefitTestSupport.h"

#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewHelper.h"
#include "cars/view/WorkShopView.h"
#include "platform/Canvas.h"
#include "stages/MapHelper.h"
#include "ui/assets/AssetManagementHelper.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

class WorkShopViewTest : public RefitFixture {
protected:
    WorkShop& Shop() { return *WorkShopComponentSystem::GetCurrent(*WorkShopComponentSystem::Of(Current())); }
    WorkShopView& View() {
        auto* view = Shop().GetComponent<WorkShopView>();
        if (view == nullptr) throw std::runtime_error("the start-up added no workshop view");
        return *view;
    }
    // The workshop's map among the scene's maps. The workshop's own map asset is not shipped; an
    // environment map of the world carries the same car anchor, made by the asset facade as a
    // loaded map is.
    Platform::Node* AddWorkshopMap() {
        auto* maps = Current().GetComponent<MapComponent>();
        if (maps == nullptr) maps = Current().AddComponent<MapComponent>();
        Map* map = maps->AddChild<Map>();
        map->configId = Shop().DocData().MapId;
        Platform::Node* object = Await(AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(Current()), "Maps/Downtown", nullptr, false));
        map->AddComponent<MapView>()->templateObjTransform = object;
        maps->maps[map->configId] = Ref<Map>(*map);
        return object;
    }
    Platform::Node* CarObject() { return Car().GetComponent<UnitView>()->templateTransform.Get(); }
};

TEST_F(WorkShopViewTest, TheShowPutsTheCarOnTheWorkshopMapsAnchorInFrontAndStraightensIt) {
    Platform::Node* object = AddWorkshopMap();
    ASSERT_NE(object, nullptr);
    Platform::Node* anchor = object->Find(GarageSpotComponentViewSystem::AnchorPath);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(CarObject(), nullptr);
    Platform::Node* worldAnchor = CarObject()->Parent();
    ASSERT_NE(worldAnchor, anchor) << "the world's map holds the car before";
    auto* canvas = CarObject()->GetComponentInChildren<Platform::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    canvas->sortingOrder = 7;
    CarObject()->SetLocalScale({2, 2, 2});

    Await(WorkShopViewSystem::Show(Ref<WorkShopView>(View())));
    Map* current = MapHelper::GetCurrent(Current());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->configId, Shop().DocData().MapId);
    EXPECT_EQ(View().templateObjTransform.Get(), object);
    EXPECT_EQ(CarObject()->Parent(), anchor);
    EXPECT_EQ(canvas->sortingOrder, 0);
    EXPECT_TRUE(Shop().isShow);
    // The show's handlers ran on the placed car: scale 1 again.
    EXPECT_FLOAT_EQ(CarObject()->LocalScale().x, 1);

    // Gone with its view: the map object is released through the facade. The car went back to
    // the world's map first, as leaving the workshop does.
    UnitViewHelper::SetParentTrans(Car(), worldAnchor);
    const Platform::Handle<Platform::Node> held(object);
    View().Dispose();
    game.RunFrames(1);
    EXPECT_FALSE(held) << "released";
    EXPECT_TRUE(Platform::Handle<Platform::Node>(CarObject())) << "the car stays";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WorkShopViewTest, ALockedWorkshopShowsNothingAndNoMapWithoutChangesTheCar) {
    AddWorkshopMap();
    Platform::Node* parent = CarObject()->Parent();
    Shop().GetComponent<WrapUnlockComponent>()->isUnlock = false;
    Await(WorkShopViewSystem::Show(Ref<WorkShopView>(View())));
    EXPECT_FALSE(Shop().isShow);
    EXPECT_EQ(MapHelper::GetCurrent(Current()), nullptr);
    EXPECT_EQ(CarObject()->Parent(), parent);

    // Unlocked, but no map of its id among the scene's maps: shown where the car is.
    Shop().GetComponent<WrapUnlockComponent>()->isUnlock = true;
    Current().GetComponent<MapComponent>()->maps.clear();
    Await(WorkShopViewSystem::Show(Ref<WorkShopView>(View())));
    EXPECT_TRUE(Shop().isShow);
    EXPECT_EQ(CarObject()->Parent(), parent);
    EXPECT_EQ(View().templateObjTransform.Get(), nullptr);
}

} // namespace
