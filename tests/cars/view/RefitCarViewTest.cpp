// The car in the refit window, on the booted game's car view with its skeleton: the seat page
// keeps the seat opaque and dims the other parts, any other page draws them all plainly; a part
// put on from the store plays its own change animation and then idles, a part taken off plays
// the garage change, and without the window neither plays.
#include "../RefitTestSupport.h"

#include "cars/EquipmentHelper.h"
#include "cars/window/UIRefit.h"
#include "cars/view/UnitView.h"
#include "platform/SkeletalView.h"
#include "tables/Tables.h"
#include "ui/media/SkeletonViewComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

class RefitCarViewTest : public RefitFixture {
protected:
    void SetUp() override {
        RefitFixture::SetUp();
        // In the workshop the world is hidden and plays nothing on the car.
        WorldSystem::Hide(*WorldComponentSystem::GetCurrent(Current()));
        game.RunFrames(2);
        ASSERT_NE(Skeleton(), nullptr) << "the booted car has a skeletal view";
    }
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    UIRefit& Open() {
        Await(UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(Windows()), &UIRefit::StaticType(), nullptr));
        game.RunFrames(3);
        return *UIComponentSystem::GetWindow<UIRefit>(Windows());
    }
    UnitView& View() { return *Car().GetComponent<UnitView>(); }
    SkeletonViewComponent* Skeleton() { return View().GetComponent<SkeletonViewComponent>(); }
    float Alpha(const char* slot) {
        return SkeletonViewComponentSystem::Animation(*Skeleton()).GetSkeleton()->FindSlot(slot)->color.a;
    }
    // The animation on track 0, with " loop" when looped.
    std::string Playing() {
        const auto* entry = SkeletonViewComponentSystem::Animation(*Skeleton()).GetAnimationState()->GetCurrent(0);
        return entry == nullptr ? "" : entry->animation + (entry->loop ? " loop" : "");
    }
    // The animations set on the car since the last call, in order.
    static std::vector<std::string> AnimationsSet() {
        std::vector<std::string> set;
        for (const std::string& call : Platform::SkeletonRecorder::Instance().Calls())
            if (call.starts_with("SetAnimation 0 ")) set.push_back(call.substr(15));
        Platform::SkeletonRecorder::Instance().Clear();
        return set;
    }
    static bool Holds(const std::vector<std::string>& calls, const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
    const DocAnim& Anim() { return *UnitViewSystem::GetAnim(View()); }
    // A part of the store fitted the way the store card's equip fits it.
    void StoreFit(int32_t partId) {
        Quarvel::Item* part = ItemFactory::CreateItem(Current(), partId);
        Await(EquipmentHelper::SlotAddItem(Ref<Unit>(Car()), Ref<Quarvel::Item>(*part)));
    }
};

TEST_F(RefitCarViewTest, TheSeatPageDimsEveryPartButTheSeatAndOtherPagesDrawThemPlainly) {
    const float dimmed = ItemHelper::LoadedTables().TbWorkShopConfig.UnitSkinAlpha;
    ASSERT_LT(dimmed, 1);
    Fit(7001);
    UIRefit& refit = Open();
    UIRefitSystem::OnSeatPageToggle(refit);
    game.RunFrames(70); // past the first dimming's one-second fade
    EXPECT_FLOAT_EQ(Alpha("CarSeat"), 1);
    for (const char* slot : {"Frame", "Engine", "Wheels"}) {
        SCOPED_TRACE(slot);
        EXPECT_FLOAT_EQ(Alpha(slot), dimmed);
    }
    // Roof is a global page: every part opaque again, at once.
    UIRefitSystem::OnRoofPageToggle(refit);
    game.RunFrames(1);
    for (const char* slot : {"CarSeat", "Frame", "Engine", "Wheels"}) {
        SCOPED_TRACE(slot);
        EXPECT_FLOAT_EQ(Alpha(slot), 1);
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitCarViewTest, AStorePartPlaysItsChangeThenIdlesAndATakenOffPartPlaysTheGarageChange) {
    struct Case {
        int32_t part;
        std::string DocAnim::*modify;
    };
    const Case cases[] = {
        {4001, &DocAnim::RearWingModifyAnim},
        {6001, &DocAnim::RoofWingModifyAnim},
        {5001, &DocAnim::ExhaustWingModifyAnim},
        {7001, &DocAnim::CarSeatWingModifyAnim},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const std::string modify = Anim().*c.modify;
        ASSERT_FALSE(modify.empty());
        AnimationsSet();
        StoreFit(c.part); // awaits the change to its end
        std::vector<std::string> set = AnimationsSet();
        ASSERT_TRUE(Holds(set, modify)) << ::testing::PrintToString(set);
        EXPECT_EQ(set.back(), Anim().IdleAnimation + " loop") << "then idles";
        EXPECT_EQ(Playing(), Anim().IdleAnimation + " loop");
        EquipmentHelper::SlotRemoveItem(Car(), c.part);
        game.RunFrames(1);
        set = AnimationsSet();
        EXPECT_TRUE(Holds(set, Anim().GarageModifyAnim)) << ::testing::PrintToString(set);
        EXPECT_FALSE(Holds(set, modify));
        game.RunFrames(60);
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitCarViewTest, WithoutTheWindowAStorePartPlaysNoChange) {
    AnimationsSet();
    StoreFit(4001);
    EquipmentHelper::SlotRemoveItem(Car(), 4001);
    game.RunFrames(1);
    const std::vector<std::string> set = AnimationsSet();
    EXPECT_FALSE(Holds(set, Anim().RearWingModifyAnim)) << ::testing::PrintToString(set);
    EXPECT_FALSE(Holds(set, Anim().GarageModifyAnim)) << ::testing::PrintToString(set);
}

} // namespace
