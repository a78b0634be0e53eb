// What a chase pays and what entering would cost: the result window's amounts, the reward claim,
// and the cost rules nothing asks yet.
#include "EscapeTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "stages/ChapterComponent.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

using namespace Quarvel;
using namespace EscapeTest;

namespace {

using ChaseRewardsTest = EscapeFixture;

// The money is sixty seconds of the scene's current income, so it is compared with the income read
// here rather than with a fixed sum.
TEST_F(ChaseRewardsTest, TheRunPaysSecondsOfIncomeAndTheFinishCoins) {
    CityEscape& level = Level(1);
    const double income = NumericHelper::GetPerSecondIncome(Current());
    ASSERT_GT(income, 0);
    EXPECT_DOUBLE_EQ(CityEscapeSystem::GetMoneyReward(level), income * 60);
    EXPECT_EQ(CityEscapeSystem::GetFinishReward(level), 10);

    EntityScene& client = *ClientSceneManagerComponentSystem::Get(1);
    // The claim is measured as a difference, so gems already held do not matter.
    const int32_t before = NumericHelper::GetGem(client);
    KivTask<> claimed = CityEscapeSystem::ClaimReward(Ref<CityEscape>(level), level.DocData().WinRewards, 2.0f);
    // No frame runs after the call, so the claim has to complete within it.
    ASSERT_TRUE(claimed.IsCompleted());
    claimed.GetResult();
    // 10 x 2 + 1 = 21. The factor must not reach the extra gem: (10 + 1) x 2 would give 22.
    EXPECT_EQ(NumericHelper::GetGem(client) - before, 10 * 2 + 1) << "the rows times the factor, then one gem";
}

TEST_F(ChaseRewardsTest, EnteringCouldBePaidWithFivePetrolOrUnderAVenueCard) {
    PetrolComponent& petrol = *PetrolComponentSystem::GetMy(Current());
    const struct {
        int32_t petrol;
        bool venueCard;
        bool canCost;
    } cases[] = {{4, false, false}, {5, false, true}, {0, true, true}, {4, true, true}};
    // Petrol and card are both set in each round because the cases share one scene. 4 is one
    // short, 5 is just enough, and with the card even 0 passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.petrol) + (c.venueCard ? " petrol, venue card" : " petrol"));
        petrol.count = c.petrol;
        ChapterComponent& chapters = *Current().GetComponent<ChapterComponent>();
        if (c.venueCard) ChapterComponentSystem::StartAction(chapters, 60000);
        else ChapterComponentSystem::FinishAction(chapters);
        EXPECT_EQ(CityEscapeComponentSystem::CanCost(Chase()), c.canCost);
    }
    EXPECT_EQ(CityEscapeComponentSystem::GetCost(Chase()), 5);
    EXPECT_EQ(CityEscapeComponentSystem::GetActionDuration(Chase()), 5);
}

} // namespace
