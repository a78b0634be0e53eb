// The workshop on screen: the show enters the workshop's map, puts the car on that map's car
// anchor in front, and its handlers straighten the car; the map object stays with its map view
// when the workshop view goes. A locked workshop shows nothing.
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
    MapView& WorkshopMapView() {
        Map* map = MapComponentSystem::Get(*MapComponentSystem::Of(Current()), Shop().DocData().MapId);
        if (map == nullptr) throw std::runtime_error("no workshop map");
        return *map->GetComponent<MapView>();
    }
    Platform::Node* CarObject() { return Car().GetComponent<UnitView>()->templateTransform.Get(); }
};

TEST_F(WorkShopViewTest, TheShowPutsTheCarOnTheWorkshopMapsAnchorInFrontAndStraightensIt) {
    ASSERT_NE(CarObject(), nullptr);
    Platform::Node* worldAnchor = CarObject()->Parent();
    auto* canvas = CarObject()->GetComponentInChildren<Platform::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    canvas->sortingOrder = 7;
    CarObject()->SetLocalScale({2, 2, 2});

    Await(WorkShopViewSystem::Show(Ref<WorkShopView>(View())));
    Map* current = MapHelper::GetCurrent(Current());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->configId, Shop().DocData().MapId);
    Platform::Node* object = WorkshopMapView().templateObjTransform.Get();
    ASSERT_NE(object, nullptr);
    Platform::Node* anchor = object->Find(GarageSpotComponentViewSystem::AnchorPath);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(worldAnchor, anchor) << "the world's map holds the car before";
    EXPECT_EQ(View().templateObjTransform.Get(), object);
    EXPECT_EQ(CarObject()->Parent(), anchor);
    EXPECT_EQ(canvas->sortingOrder, 0);
    EXPECT_TRUE(Shop().isShow);
    // The show's handlers ran on the placed car: scale 1 again.
    EXPECT_FLOAT_EQ(CarObject()->LocalScale().x, 1);

    // Gone with its view, the map object stays for the next visit. The car went back to the
    // world's map first, as leaving the workshop does.
    UnitViewHelper::SetParentTrans(Car(), worldAnchor);
    const Platform::Handle<Platform::Node> held(object);
    View().Dispose();
    game.RunFrames(1);
    EXPECT_TRUE(held) << "kept by its map view";
    EXPECT_EQ(WorkshopMapView().templateObjTransform.Get(), object);
    EXPECT_TRUE(Platform::Handle<Platform::Node>(CarObject())) << "the car stays";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WorkShopViewTest, ALockedWorkshopShowsNothing) {
    Map* before = MapHelper::GetCurrent(Current());
    Platform::Node* parent = CarObject()->Parent();
    Shop().GetComponent<WrapUnlockComponent>()->isUnlock = false;
    Await(WorkShopViewSystem::Show(Ref<WorkShopView>(View())));
    EXPECT_FALSE(Shop().isShow);
    EXPECT_EQ(MapHelper::GetCurrent(Current()), before);
    EXPECT_EQ(CarObject()->Parent(), parent);
}

} // namespace
