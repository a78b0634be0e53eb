// The forge level: the cost curve, one step and one event per level, the cap, the maximum, the
// advert-draw gate and the sweep.
#include "MergeTestSupport.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeFeatureGates.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;

namespace {

// The tests drive the forge level through AddExp, which turns experience into levels, or through
// DoLevelUp, which takes a single step, and read back the cost of the next draw. UseExampleCurve
// swaps in a configuration with round factors, so the expected costs can be compared exactly.
// Other tests keep the shipped table or edit one copy of it. Trace collects one entry per level
// reached, which is how the event count is checked.
class MergeLevelTest : public MergeFixture {
protected:
    // The draw-cost factors of the example curve.
    void UseExampleCurve() {
        DocMergeConfig config = Tables().TbMergeConfig;
        config.ZeroForgingCost = 100;
        config.BaseForgingCost = 300;
        // With a step of 5, levels 5, 10 and so on multiply by ForgingModAddValue instead of
        // ForgingdAddValue. Both factors, 2 and 1.5, are exact in binary, so no rounding enters
        // the expected costs.
        config.ForgingModValue = 5;
        config.ForgingdAddValue = 1.5f;
        config.ForgingModAddValue = 2;
        Fresh(MergeTest::WithRows(TestSupport::ShippedAssets(), "tbmergeconfig",
                                  TestSupport::AssetOf(std::vector<DocMergeConfig>{config})));
    }
    WrapLevelComponent& Block() { return MergeLevelComponentSystem::Level(Level()); }
};

TEST_F(MergeLevelTest, EachLevelReachedMultipliesThePreviousCost) {
    UseExampleCurve();
    EXPECT_EQ(Level().currentCost, 0) << "a new board's first draw is free";
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 1);
    std::vector<double> costs;
    for (int i = 0; i < 5; ++i) {
        MergeLevelComponentSystem::AddExp(Level(), 1);
        costs.push_back(Level().currentCost);
    }
    // Level 2 costs the fixed 100 and level 3 the fixed 300. Then 300 * 1.5 = 450, level 5 doubles
    // it to 900, and level 6 gives 900 * 1.5 = 1350.
    EXPECT_EQ(costs, (std::vector<double>{100, 300, 450, 900, 1350}));
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentForgingCost(Client()), (CurrencyInfo{CurrencyType::Money, 1350, 0}));
}

TEST_F(MergeLevelTest, AGainOfSeveralLevelsTakesOneStepAndOneEventPerLevel) {
    UseExampleCurve();
    // One level takes 1 experience here, so 2.5 lifts level 1 to 3 and leaves 0.5.
    MergeLevelComponentSystem::AddExp(Level(), 2.5f);
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 3);
    EXPECT_EQ(Level().currentCost, 300);
    EXPECT_FLOAT_EQ(Block().exp, 0.5f) << "the rest of the pool stays";
    EXPECT_EQ(Trace(), (Strings{"level 2 cost 100", "level 3 cost 300"}));
    Trace().clear();
    // The pool grows from 0.5 to 0.75, still short of a level.
    MergeLevelComponentSystem::AddExp(Level(), 0.25f);
    EXPECT_TRUE(Trace().empty()) << "no level reached";
}

TEST_F(MergeLevelTest, TheCostStopsAtTheLargestDoubleAndTheMaximumLevelStops) {
    UseExampleCurve();
    Block().level = 6;
    // The step would give DBL_MAX * 1.25, which overflows to infinity without the cap.
    Level().currentCost = DBL_MAX / 1.2;
    MergeLevelComponentSystem::DoLevelUp(Level());
    EXPECT_EQ(Level().currentCost, DBL_MAX) << "level 7 multiplies by 1.5";
    // A cost already at the cap must stay there on the next step too.
    MergeLevelComponentSystem::DoLevelUp(Level());
    EXPECT_EQ(Level().currentCost, DBL_MAX);

    Block().level = MergeLevelComponentSystem::MaxLevel;
    Trace().clear();
    const double cost = Level().currentCost;
    MergeLevelComponentSystem::DoLevelUp(Level());
    MergeLevelComponentSystem::AddExp(Level(), 5);
    EXPECT_EQ(Block().level, MergeLevelComponentSystem::MaxLevel);
    EXPECT_EQ(Level().currentCost, cost);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(MergeLevelTest, AStepOfZeroMakesNoLevelSpecial) {
    DocMergeConfig config = Tables().TbMergeConfig;
    config.ForgingModValue = 0;
    config.ForgingdAddValue = 2;
    config.ForgingModAddValue = 3;
    Fresh(MergeTest::WithRows(TestSupport::ShippedAssets(), "tbmergeconfig",
                              TestSupport::AssetOf(std::vector<DocMergeConfig>{config})));
    // The four steps give ZeroForgingCost, BaseForgingCost, then two doublings, hence the factor
    // 4. The special factor 3 must not appear, and the zero step must not be used as a divisor.
    for (int i = 0; i < 4; ++i) MergeLevelComponentSystem::DoLevelUp(Level());
    EXPECT_EQ(Level().currentCost, config.BaseForgingCost * 4.0);
}

TEST_F(MergeLevelTest, TheShippedCurveStartsFreeThenTenThenTwenty) {
    // Index i holds the cost at level i + 1, so costs[9] belongs to level 10.
    std::vector<double> costs{Level().currentCost};
    for (int i = 0; i < 9; ++i) {
        MergeLevelComponentSystem::AddExp(Level(), 1);
        costs.push_back(Level().currentCost);
    }
    EXPECT_EQ(costs[1], 10);
    EXPECT_EQ(costs[2], 20);
    // The table factor is a float. Widening 1.04f gives a slightly different double from 1.04, so
    // the expectation widens it in the same way.
    EXPECT_DOUBLE_EQ(costs[3], 20 * static_cast<double>(1.04f));
    EXPECT_DOUBLE_EQ(costs[9], costs[8] * static_cast<double>(1.12f)) << "level 10 is special";
}

TEST_F(MergeLevelTest, TheAdvertDrawOpensAtItsThresholdAndNeverCloses) {
    auto& draw = *Board().GetComponent<MergeDrawItemComponent>();
    EXPECT_FALSE(MergeDrawItemComponentSystem::IsAdActive(draw));
    // The values on both sides of the threshold are tried: 4 leaves the gate closed and 5 opens
    // it.
    MergeDrawItemComponentSystem::AdActivate(draw, 4);
    EXPECT_FALSE(MergeDrawItemComponentSystem::IsAdActive(draw));
    MergeDrawItemComponentSystem::AdActivate(draw, 5);
    EXPECT_TRUE(MergeDrawItemComponentSystem::IsAdActive(draw));
    MergeDrawItemComponentSystem::AdActivate(draw, 0);
    EXPECT_TRUE(MergeDrawItemComponentSystem::IsAdActive(draw)) << "the gate never closes";
}

TEST_F(MergeLevelTest, TheSweepReadsTheForgeLevelAndLeavesTheAdvertDrawClosedWithoutACar) {
    MergeLevelComponentSystem::DoLevelUp(Level());
    MergeLevelSweepValue source;
    EXPECT_EQ(source.Get(Client(), &Player()), 2);
    // A null player is a valid input and gives 0, below the starting level 1.
    EXPECT_EQ(source.Get(Client(), nullptr), 0) << "no board";
    FeatureHelper::CheckFeature(Client());
    EXPECT_FALSE(MergeDrawItemComponentSystem::IsAdActive(*Board().GetComponent<MergeDrawItemComponent>()));
}

} // namespace
