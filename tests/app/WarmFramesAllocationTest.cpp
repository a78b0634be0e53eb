// The booted game at rest allocates nothing from its first autosave on: the save's two buffers and
// the timers' kept nodes have their room before the first autosave, not at the first few, and a
// label shown for the first time has the room for its text.
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "support/HeadlessGame.h"

#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/SaveIOComponent.h"
#include "platform/Node.h"
#include "tables/RichTextL10NBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WarmFramesAllocationTest, FramesFromTheFirstAutosaveOnAllocateNothing) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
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

void CollectLabels(Platform::Node& node, std::vector<const Quarvel::RichTextL10NBehaviour*>& out) {
    if (const auto* label = node.GetComponent<Quarvel::RichTextL10NBehaviour>()) out.push_back(label);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectLabels(*node.Child(i), out);
}

// The localised labels that have woken (they follow the language from their wake on).
size_t WokenLabels(Platform::Host& host) {
    std::vector<const Quarvel::RichTextL10NBehaviour*> labels;
    for (size_t i = 0; i < host.RootCount(); ++i) CollectLabels(*host.RootAt(i), labels);
    size_t woken = 0;
    for (const auto* label : labels) woken += label->IsSubscribed() ? 1 : 0;
    return woken;
}

// Money enough for every price on the board: the buttons that pay show for the first time.
TEST(WarmFramesAllocationTest, ALabelShownForTheFirstTimeAfterTheFirstAutosaveAllocatesNothing) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
    ASSERT_TRUE(game.Finished());
    TestSupport::CallLogsOff logsOff;
    const int written = Quarvel::SaveIOComponent::writtenThisRun;
    for (int frame = 0; frame < 2 * 3600 && Quarvel::SaveIOComponent::writtenThisRun == written; ++frame) game.RunFrames(1);
    ASSERT_GT(Quarvel::SaveIOComponent::writtenThisRun, written) << "no autosave in two minutes";
    game.RunFrames(60);
    Quarvel::EntityScene* client = Quarvel::ClientSceneManagerComponentSystem::Get(1);
    Quarvel::EntityScene* current = client == nullptr ? nullptr : Quarvel::CurrentScenesComponentSystem::CurrentScene(*client);
    ASSERT_NE(current, nullptr);
    const size_t wokenBefore = WokenLabels(game.Host());
    size_t allocated = 0;
    {
        TestSupport::AllocationCounter allocations;
        ASSERT_TRUE(Quarvel::NumericHelper::AddCurrency(*current, {Quarvel::CurrencyType::Money, 1e9, 0}));
        game.RunFrames(2);
        allocated = allocations.Count();
    }
    EXPECT_GT(WokenLabels(game.Host()), wokenBefore) << "no label woke";
    EXPECT_EQ(allocated, 0u);
}

} // namespace
