// The refilling progress bar, the bounded step counter, stars and the random choice.
#include "../TimerBlocksFixture.h"
#include "blocks/values/ProgressComponent.h"
#include "blocks/values/WrapProgressComponent.h"
#include "blocks/rewards/WrapRandomChooseList.h"
#include "blocks/values/WrapStarComponent.h"
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

using namespace Quarvel;
using namespace TimeBlocksTest;

namespace {

class ProgressTest : public TimeBlocksFixture {
protected:
    void SetUp() override {
        TimeBlocksFixture::SetUp();
        NewPlayer();
        // A fixed Id is needed because the expected bytes in the round-trip checks contain 31.
        player->Id = 31;
    }
};

TEST_F(ProgressTest, AddingFillsTheBarAsOftenAsTheCountAllowsAndKeepsTheRestOnlyBelowTheLimit) {
    struct Case {
        // checkCount is how many fills the caller already holds and leftMaxCount is the limit for
        // them; the end values are what bar and counter show after Add.
        int32_t current, max, count, checkCount, leftMaxCount;
        int32_t endCurrent, endCheckCount;
        std::vector<ProgressAddInfo> steps;
    };
    // First case: 3 + 4 = 7 fills the bar of 5 once and leaves 2, giving the steps {5, 5} and {2,
    // 5}. Third and fourth: 1 + 12 = 13 is two fills and 3 over; with a limit of 2 the 3 is lost,
    // with 3 it stays. An exact fill still ends with a step at 0.
    const std::vector<Case> cases = {
        {3, 5, 4, 0, 3, 2, 1, {{5, 5}, {2, 5}}},
        {3, 5, 2, 0, 3, 0, 1, {{5, 5}, {0, 5}}},
        {1, 5, 12, 0, 2, 0, 2, {{5, 5}, {5, 5}, {0, 5}}}, // the remaining 3 is dropped
        {1, 5, 12, 0, 3, 3, 2, {{5, 5}, {5, 5}, {3, 5}}},
        {0, 5, 3, 0, 1, 3, 0, {{3, 5}}},
        {0, 5, 3, 1, 1, 0, 1, {{0, 5}}}, // the caller's checks already reach the limit
    };
    for (const Case& c : cases) {
        // The bar is made anew for each case and removed at the end of the loop, and its
        // ProgressCountComponent comes with it.
        auto* bar = player->AddComponent<ProgressComponent>();
        bar->current = c.current;
        bar->max = c.max;
        int32_t checks = c.checkCount;
        std::vector<ProgressAddInfo> steps;
        // checks and steps are changed by the call: checks rises by one for each fill, and steps
        // gets an entry for each stage the bar goes through.
        ProgressComponentSystem::Add(*bar, c.count, c.leftMaxCount, checks, steps);
        EXPECT_EQ(bar->current, c.endCurrent) << c.current << "+" << c.count;
        EXPECT_EQ(checks, c.endCheckCount) << c.current << "+" << c.count;
        EXPECT_EQ(steps, c.steps) << c.current << "+" << c.count;
        EXPECT_EQ(bar->GetComponent<ProgressCountComponent>()->current, 0) << "Add credits no checks itself";
        player->RemoveComponent<ProgressComponent>();
    }
}

TEST_F(ProgressTest, ABarWithoutAPositiveMaximumIsRefused) {
    auto* bar = player->AddComponent<ProgressComponent>();
    bar->current = 2;
    int32_t checks = 0;
    std::vector<ProgressAddInfo> steps;
    // max was not set, so there is no size to fill. The exception must come before bar, checks or
    // steps change.
    EXPECT_THROW(ProgressComponentSystem::Add(*bar, 4, 3, checks, steps), std::invalid_argument);
    EXPECT_EQ(bar->current, 2);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(ProgressTest, ChecksAreSpentOneAtATime) {
    auto* bar = player->AddComponent<ProgressComponent>();
    auto* count = bar->GetComponent<ProgressCountComponent>();
    ASSERT_NE(count, nullptr);
    count->max = 2;
    EXPECT_FALSE(ProgressComponentSystem::HasCount(*bar));
    EXPECT_FALSE(ProgressComponentSystem::ReduceCount(*bar));
    EXPECT_EQ(count->current, 0);
    count->current = 2;
    // The bar answers from its count component: 2 held of at most 2. From here one ReduceCount on
    // the bar and one on the component use up both, and the third returns false.
    EXPECT_TRUE(ProgressComponentSystem::IsMax(*bar));
    EXPECT_TRUE(ProgressComponentSystem::ReduceCount(*bar));
    EXPECT_FALSE(ProgressCountComponentSystem::IsMax(*count));
    EXPECT_TRUE(ProgressCountComponentSystem::HasCount(*count));
    EXPECT_TRUE(ProgressCountComponentSystem::ReduceCount(*count));
    EXPECT_FALSE(ProgressCountComponentSystem::ReduceCount(*count));
    count->current = 1;
    bar->current = 4;
    ProgressComponentSystem::Clear(*bar);
    EXPECT_EQ(bar->current, 0);
    EXPECT_EQ(count->current, 0);
    count->current = 1;
    ProgressCountComponentSystem::Clear(*count);
    EXPECT_EQ(count->current, 0);
}

TEST_F(ProgressTest, AStepCounterStopsAtItsEnd) {
    using S = WrapProgressComponentSystem;
    auto* p = player->AddComponent<WrapProgressComponent>();
    EXPECT_EQ(S::GetProgressPercentage(*p), 0.0f) << "no end set yet";
    EXPECT_FALSE(S::AddProgress(*p));
    S::SetEndProgress(*p, 4);
    // Four steps of one reach the end of 4; after that AddProgress returns false and progress
    // stays put.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(S::AddProgress(*p));
    EXPECT_TRUE(S::IsMax(*p));
    EXPECT_FALSE(S::CanAddProgress(*p));
    EXPECT_FALSE(S::AddProgress(*p));
    EXPECT_EQ(p->progress, 4);
    EXPECT_FLOAT_EQ(S::GetProgressPercentage(*p), 1.0f);
    p->progress = 1;
    EXPECT_FLOAT_EQ(S::GetProgressPercentage(*p), 0.25f);
    ExpectRoundTrip(*p, ByteBuilder().Raw({5}).Null().I32(1).Null().I64(31).I32(4).bytes);
}

TEST_F(ProgressTest, AStarComesEveryIntervalSteps) {
    using S = WrapStarComponentSystem;
    auto* stars = player->AddComponent<WrapStarComponent>();
    S::SetStarInterval(*stars, 3);
    S::SetMaxStar(*stars, 1);
    EXPECT_EQ(S::GetStarInterval(*stars), 3);
    std::vector<int> awarded;
    for (int i = 1; i <= 9; ++i)
        if (S::AddStar(*stars)) awarded.push_back(i);
    EXPECT_EQ(awarded, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(stars->star, 3) << "maxStar limits nothing";

    S::Reset(*stars);
    EXPECT_EQ(stars->star, 0);
    EXPECT_EQ(stars->starProgress, 1);
    // Reset puts starProgress at 1, not 0, so one third of the interval is already done and the
    // next star needs two calls instead of three.
    EXPECT_FLOAT_EQ(S::GetProgressInInterval(*stars), 1.0f / 3.0f);
    EXPECT_FALSE(S::AddStar(*stars));
    EXPECT_TRUE(S::AddStar(*stars)) << "after a reset the star comes after two more calls";

    S::SetStarInterval(*stars, 1);
    EXPECT_TRUE(S::AddStar(*stars));
    EXPECT_TRUE(S::AddStar(*stars));
    S::SetStarInterval(*stars, 0);
    EXPECT_EQ(S::GetProgressInInterval(*stars), 0.0f) << "no interval set: no division by zero";

    stars->starProgress = 2;
    // star is 3 again: one from the second call after the reset and two from the calls with
    // interval 1.
    ExpectRoundTrip(*stars, ByteBuilder().Raw({5}).Null().I32(3).Null().I64(31).I32(2).bytes);
    Ref<WrapStarComponent> back = PackHelper::Deserialize<WrapStarComponent>(PackHelper::Serialize(*stars));
    EXPECT_EQ(back->interval, 0) << "the owner sets it again";
}

TEST_F(ProgressTest, ARandomChoiceDrawsEveryValueAndKeepsIt) {
    using S = WrapRandomChooseListSystem;
    auto* list = player->AddChild<WrapRandomChooseList>();
    EXPECT_THROW(S::Choose(*list), std::out_of_range);
    S::OnInitialize(*list, {7});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(S::Choose(*list), 7);
    // OnInitialize adds to the list instead of replacing it, so 7 is still there beside 8 and 9.
    S::OnInitialize(*list, {8, 9});
    EXPECT_EQ(list->list, (std::vector<int32_t>{7, 8, 9}));
    // The fixed seed makes the draws repeatable. With 200 draws from three values, missing one
    // would be extremely unlikely for an even choice.
    RandomGenerator::SetSeed(12345);
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(S::Choose(*list));
    EXPECT_EQ(drawn, (std::set<int32_t>{7, 8, 9}));
    EXPECT_EQ(list->list.size(), 3u);
}

} // namespace
