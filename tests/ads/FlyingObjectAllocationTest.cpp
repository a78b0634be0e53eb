// A steady frame with a chest flying allocates nothing, and its next appearance reuses the chest.
#include "FlyingFixture.h"

#include "ads/view/FlyingObjectView.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"

using namespace Quarvel;
using namespace FlyingTest;
using Kind = EFlyingObjectType;

namespace {

class FlyingObjectAllocationTest : public FlyingFixture {};

TEST_F(FlyingObjectAllocationTest, ASteadyFrameWithAChestFlyingAllocatesNothingAndTheNextAppearanceReusesIt) {
    // Idle payments and call logs are turned off first, so the counted frames measure the flying
    // chest and not that work.
    game.StopIdlePayments();
    TestSupport::CallLogsOff logsOff;
    Fresh({Row(Kind::NormalChest, 60, 300)});
    ASSERT_TRUE(FlyingObjectComponentSystem::Activate(Gifts(), 100));
    // The interval is 120 s, so the chest is about half a second into its entry here, and about
    // one second when the counting starts.
    Seconds(120.5);
    FlyingObjectView* view = Gift(Kind::NormalChest).GetComponent<FlyingObjectView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->moveTw.IsActive());
    // Kept only to compare identity later: a chest made anew for the second appearance would have
    // another address.
    const Platform::Node* chest = view->templateObjTransform.Get();
    ASSERT_NE(chest, nullptr);
    Seconds(0.5);
    {
        TestSupport::AllocationCounter allocations;
        game.RunFrames(120); // inside the 5 s entry
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_TRUE(view->moveTw.IsActive());
    FlyingObjectViewSystem::OnFlyButton(Ref<FlyingObjectView>(*view)).Coroutine();
    // The tap ends the first appearance; 121 s leaves one second beyond the 120 s interval for the
    // put to finish.
    Seconds(121);
    EXPECT_EQ(Count("appear 1"), 2);
    EXPECT_EQ(view->templateObjTransform.Get(), chest) << "the same chest instance, nothing fetched";
    EXPECT_TRUE(view->templateObjTransform->ActiveSelf());
}

} // namespace
