// Seeded play from a fresh board is repeatable: the same board and the same save bytes.
#include "MergeTestSupport.h"

#include "core/RandomGenerator.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quarvel;
using MergeTest::MergeFixture;

namespace {

// Play builds a fresh board, seeds the generator, unlocks what can be unlocked and then takes the
// given number of steps, counting what each one did. It returns an Outcome with the state to
// compare, from the layout down to the save bytes. The test runs it twice and expects equal
// results, so nothing left over from the first run may influence the second.
class MergePlayTest : public MergeFixture {
protected:
    struct Outcome {
        std::vector<int32_t> layout;
        std::vector<double> prices;
        int32_t level = 0;
        double money = 0;
        std::map<TestSupport::PlayStep, int> steps;
        std::vector<uint8_t> save;
    };
    Outcome Play(int steps) {
        Fresh(TestSupport::ShippedAssets());
        // Seeding comes after Fresh, so random numbers used while building the board cannot shift
        // the play.
        RandomGenerator::SetSeed(4242);
        // The whole board, so the play reaches the higher parts.
        SetMoney(1e9);
        // A group is tried only when no single cell unlocks, and the loop ends once both refuse.
        while (MergeGridComponentSystem::UnlockChild(Board(), true) || MergeGridComponentSystem::UnlockGroup(Board())) {
        }
        SetMoney(0);
        Outcome outcome;
        for (int i = 0; i < steps; ++i) ++outcome.steps[TestSupport::PlayMergeStep(Client(), Board())];
        outcome.layout = Layout();
        // An empty cell is recorded as -1, because 0 is a real price: the first draw is free.
        for (const auto& [id, grid] : Board().childDict) outcome.prices.push_back(grid->item ? grid->item->price : -1);
        outcome.level = MergeLevelComponentSystem::GetCurrentLevel(Level());
        outcome.money = Money();
        outcome.save = SaveBytes();
        return outcome;
    }
};

TEST_F(MergePlayTest, TenThousandSeededStepsTwiceGiveTheSameBoardAndSaveBytes) {
    const Outcome first = Play(10000);
    const Outcome second = Play(10000);
    EXPECT_GT(first.steps.at(TestSupport::PlayStep::Merge), 1000);
    EXPECT_GT(first.steps.at(TestSupport::PlayStep::Draw), 1000);
    EXPECT_EQ(first.steps.count(TestSupport::PlayStep::None), 0u);
    EXPECT_EQ(first.layout, second.layout);
    EXPECT_EQ(first.prices, second.prices);
    EXPECT_EQ(first.level, second.level);
    EXPECT_EQ(first.money, second.money);
    EXPECT_EQ(first.save, second.save);
    EXPECT_EQ(Board().isBusying, 0);
}

} // namespace
