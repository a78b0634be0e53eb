// Each boot of the headless game reports its own start-up: a second boot in the same process,
// whether a restart or a new game, sees none of the first boot's milestones.
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::HeadlessGame;

// Boots and runs the start-up to its end.
void BootToTheEnd(HeadlessGame& game) {
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
    ASSERT_TRUE(game.Finished());
}

struct SeenBeforeTheFirstFrame {
    size_t milestones = 0;
    bool finished = false;
};

void WatchBoot(HeadlessGame& game, SeenBeforeTheFirstFrame& seen) {
    game.beforeBoot = [&game, &seen](Platform::Host&) {
        seen.milestones = game.Milestones().size();
        seen.finished = game.Finished();
    };
}

TEST(HeadlessBootTest, ASecondBootSeesNoneOfTheFirstsMilestones) {
    {
        HeadlessGame game;
        ASSERT_NO_FATAL_FAILURE(BootToTheEnd(game));
        SeenBeforeTheFirstFrame seen{99, true};
        WatchBoot(game, seen);
        ASSERT_TRUE(game.Restart());
        EXPECT_EQ(seen.milestones, 0u) << "the restart";
        EXPECT_FALSE(seen.finished) << "the restart";
        game.RunUntilStarted();
        EXPECT_TRUE(game.Finished());
        EXPECT_EQ(game.MilestoneIndex("start-up finished"), static_cast<int>(game.Milestones().size()) - 1);
    }
    HeadlessGame next;
    SeenBeforeTheFirstFrame seen{99, true};
    WatchBoot(next, seen);
    ASSERT_TRUE(next.Boot());
    EXPECT_EQ(seen.milestones, 0u) << "a new game in the same process";
    EXPECT_FALSE(seen.finished) << "a new game in the same process";
}

} // namespace
