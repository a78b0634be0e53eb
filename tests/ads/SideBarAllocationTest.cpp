// A steady frame with both boosts running and both buttons following them allocates nothing.
#include "SideBarFixture.h"

#include "ads/view/ESSideBarAd.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"

using namespace Quarvel;
using namespace SideBarTest;
using Type = ESideBarAdType;

namespace {

class SideBarAllocationTest : public SideBarFixture {};

TEST_F(SideBarAllocationTest, ASteadyFrameWithBothTakesRunningAllocatesNothing) {
    game.StopIdlePayments();
    TestSupport::CallLogsOff logsOff;
    WorldComponentSystem::GetTap(*WorldComponentSystem::Of(Current()))->GetComponent<WrapFeatureComponent>()->active = true;
    UIMainViewComponent& view = *UIMainSystem::Find(Client())->View();
    for (Type type : {Type::DoubleIncome, Type::AutoTap}) {
        SideBarAd& entry = Entry(type);
        SideBarAdSystem::Activate(entry, 100);
        Seconds(5.1);
        SideBarAdSystem::ClaimAdReward(entry);
    }
    ASSERT_TRUE(view.SideBarAdDoubleMoney()->uiTransform->ActiveSelf());
    ASSERT_TRUE(view.SideBarAdAutoTap()->uiTransform->ActiveSelf());
    Seconds(3); // what settles in the game around it
    TestSupport::AllocationCounter allocations;
    game.RunFrames(90); // a count-down tick and some fifteen taps among them
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_TRUE(SideBarAdSystem::HasAction(Entry(Type::AutoTap)));
}

} // namespace
