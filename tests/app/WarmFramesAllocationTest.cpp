// The booted game at rest allocates nothing from its first autosave on: the save's two buffers and
// the timers' kept nodes have their room before the first autosave, not at the first few.
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "support/HeadlessGame.h"

#include "core/SaveIOComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WarmFramesAllocationTest, FramesFromTheFirstAutosaveOnAllocateNothing) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 600 && !game.Finished(); ++i) game.RunFrames(1);
    ASSERT_TRUE(game.Finished());
    TestSupport::CallLogsOff logsOff;
    // Frame by frame up to the first autosave, which is counted too.
    const int written = Quarvel::SaveIOComponent::writtenThisRun;
    size_t firstAutosave = 0;
    for (int frame = 0; frame < 2 * 3600 && Quarvel::SaveIOComponent::writtenThisRun == written; ++frame) {
        TestSupport::AllocationCounter allocations;
        game.RunFrames(1);
        firstAutosave = allocations.Count();
    }
    ASSERT_GT(Quarvel::SaveIOComponent::writtenThisRun, written) << "no autosave in two minutes";
    EXPECT_EQ(firstAutosave, 0u) << "the first autosave's frame";
    // Three minutes from there: two more autosaves (one of them falling due with another timer) and
    // the payments in flight.
    std::string where;
    size_t total = 0;
    for (int second = 0; second < 180; ++second) {
        TestSupport::AllocationCounter allocations;
        game.RunFrames(60);
        if (allocations.Count() == 0) continue;
        total += allocations.Count();
        where += " second " + std::to_string(second) + ": " + std::to_string(allocations.Count()) + ";";
    }
    EXPECT_GE(Quarvel::SaveIOComponent::writtenThisRun, written + 3);
    EXPECT_EQ(total, 0u) << where;
}

} // namespace
