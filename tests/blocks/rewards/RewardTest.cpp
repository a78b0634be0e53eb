/*
 * Pays reward rows through RewardHelper in a small world and measures what reached the receivers.
 * The fixture starts from known balances, Now() turns the current state into the amounts received
 * since then, and ExpectPaid compares the five amounts together, so a payment to the wrong
 * receiver fails as well. Single rows cover the multiplier and rounding, while lists cover refused
 * rows, missing receivers and a balance that would overflow. The last two tests look up an item's
 * reward and draw by weight.
 */
#include "../ItemTestSupport.h"
#include "blocks/items/BagHelper.h"
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/rewards/RewardHelper.h"
#include "core/RandomGenerator.h"
#include "stages/ChapterComponent.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "world/IdleInComeComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldComponent.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Quarvel;
using BlocksTest::Recorded;
using ItemsTest::Ids;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Param depends on the type: for Money it is a power of ten, for Prop an item id. The id matters
// where a test finds a row in the log or counts which row was drawn.
DocReward Row(ERewardType type, int32_t count, int32_t param = 0, int32_t id = 1) {
    DocReward r;
    r.Id = id;
    r.Type = type;
    r.Count = count;
    r.Param = param;
    return r;
}

// What reached each receiver.
struct Paid {
    // Zero defaults let a case name just the amounts it expects; the fields it leaves out are
    // still compared, against zero.
    double money = 0;
    int32_t gems = 0;
    int32_t petrol = 0;
    int32_t tickets = 0;
    int32_t props = 0;
};

class RewardTest : public ItemsTest::ItemsFixture {
protected:
    void SetUp() override {
        // Runs first because the lines below already use the player, the currency and the scene.
        ItemsFixture::SetUp();
        Currency().money = 1000;
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 10);
        // A new world at income level 1: the shipped multiplier 4 per second, no tap, no car
        // bonus, no boost.
        Scene().AddComponent<WorldComponent>();
        petrol = player->AddComponent<PetrolComponent>();
        petrol->count = 0; // a new player's full tank would hide what the rows pay
        tickets = Client().AddChild<AdComponent>()->GetComponent<AdTicketComponent>();
        Scene().AddComponent<ChapterComponent>();
        // Drops whatever the set-up itself recorded, so that a test counts its own payments.
        Recorded().Clear();
    }
    // Resets the balances between the cases of one test and keeps the components. The start values
    // 1000 and 10 must match SetUp() and the subtraction in Now().
    void Restart() {
        Currency().money = 1000;
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 10);
        // The stack exists only after a case that paid props, hence the null test before it is
        // removed.
        if (Item* stack = BagComponentSystem::Get(*bag, Ids::SpeedUp)) BagComponentSystem::Remove(*bag, *stack);
        petrol->count = 0;
        tickets->count = 0;
        Recorded().Clear();
    }
    // Money and gems are differences from the start balance, so a balance of 1240 reads as 240.
    // Petrol, tickets and props start at zero and are read as they stand.
    Paid Now() {
        Paid p;
        p.money = NumericHelper::GetMoney(Scene()) - 1000;
        p.gems = NumericHelper::GetGem(Scene()) - 10;
        p.petrol = petrol->count;
        p.tickets = tickets->count;
        p.props = BagHelper::GetPropCount(Scene(), Ids::SpeedUp);
        return p;
    }

    // The player and the AdComponent hold these components, not the fixture. A test that removes
    // them must not call Now() or Restart() afterwards.
    PetrolComponent* petrol = nullptr;
    AdTicketComponent* tickets = nullptr;
};

// Exact comparison of the double is sound here because the expected amounts are small whole
// numbers, which a double holds exactly.
void ExpectPaid(const Paid& got, const Paid& want) {
    EXPECT_EQ(got.money, want.money);
    EXPECT_EQ(got.gems, want.gems);
    EXPECT_EQ(got.petrol, want.petrol);
    EXPECT_EQ(got.tickets, want.tickets);
    EXPECT_EQ(got.props, want.props);
}

TEST_F(RewardTest, EachKindIsPaidOnceToItsReceiver) {
    struct Case {
        const char* name;
        DocReward row;
        float mul;
        Paid paid;
    };
    // Worked amounts: 5 x 10^3 x 2 = 10000 money; 60 s x 4 per second = 240; 3 x 1.5 = 4.5 gives 4
    // gems or petrol; 5 x 0.5 = 2.5 gives 2 tickets; 2 x 1.5 = 3 props.
    const std::vector<Case> cases = {
        {"money: 10 to the Param times the amount", Row(ERewardType::Money, 5, 3), 2, {.money = 10000}},
        {"money with a negative count", Row(ERewardType::Money, -5, 3), 2, {}},
        {"money of a fractional amount", Row(ERewardType::Money, 3, 0), 0.5f, {.money = 2}}, // 1.5 to even
        {"gems truncated", Row(ERewardType::Gem, 3), 1.5f, {.gems = 4}},
        {"seconds of income", Row(ERewardType::MoneyPerSecond, 60), 1, {.money = 240}},
        {"petrol truncated", Row(ERewardType::Petrol, 3), 1.5f, {.petrol = 4}},
        {"ad tickets truncated", Row(ERewardType::AdTicket, 5), 0.5f, {.tickets = 2}},
        {"props into the bag", Row(ERewardType::Prop, 2, Ids::SpeedUp), 1.5f, {.props = 3}},
        {"nothing", Row(ERewardType::None, 7), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LogCapture log;
        // Rows that pay nothing, such as None or a negative count, still return true: zero is a
        // valid payment and not a failure.
        EXPECT_TRUE(RewardHelper::GetReward(Scene(), c.row, c.mul));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ExpectPaid(Now(), c.paid);
        // Both types end in the money balance, so one record shows a single payment, which the sum
        // alone could not tell from two partial ones.
        bool money = c.row.Type == ERewardType::Money || c.row.Type == ERewardType::MoneyPerSecond;
        EXPECT_EQ(Recorded().money.size(), money ? 1u : 0u); // also for an amount of 0
    }
}

// A venue card that comes to 0 whole minutes is taken by no card and reported unpaid (the card
// itself, with whole minutes, is played in tests/stages).
TEST_F(RewardTest, VenueCardOfNoWholeMinuteIsUnpaid) {
    ChapterComponent& chapters = *Scene().GetComponent<ChapterComponent>();
    // This fixture registers no chapter systems, so the card's count-down is put in by hand.
    if (!chapters.venueCardTimer) chapters.venueCardTimer = Ref<WrapRepeatedRestTimer>(*chapters.AddChild<WrapRepeatedRestTimer>());
    // Two minutes times 0.4 is 0.8, which has no whole minute, just like the plain zero.
    for (float mul : {0.0f, 0.4f}) {
        SCOPED_TRACE(mul);
        LogCapture log;
        EXPECT_FALSE(RewardHelper::GetReward(Scene(), Row(ERewardType::VenueCard, 2), mul));
        EXPECT_EQ(log.Count(LogLevel::Error, "the venue-card timer took nothing"), 1);
        EXPECT_FALSE(ChapterComponentSystem::HasVenueCard(chapters));
    }
}

TEST_F(RewardTest, AListIsPaidInOrderWithOneMultiplier) {
    std::vector<DocReward> rows = {
        Row(ERewardType::Money, 5, 3), Row(ERewardType::Gem, 3),    Row(ERewardType::MoneyPerSecond, 60),
        Row(ERewardType::Petrol, 1),   Row(ERewardType::AdTicket, 1), Row(ERewardType::Prop, 1, Ids::SpeedUp),
        Row(ERewardType::None, 1),
    };
    // The multiplier applies to each row: 5 x 10^3 x 2 = 10000 and 60 x 4 x 2 = 480 money. The
    // None row does not turn the result false.
    EXPECT_TRUE(RewardHelper::GetRewards(Scene(), rows, 2));
    ExpectPaid(Now(), {.money = 10000 + 480, .gems = 6, .petrol = 2, .tickets = 2, .props = 2});
}

TEST_F(RewardTest, AnUnpayableRowIsLoggedAndTheOthersArePaid) {
    // The last argument numbers the rows so that the log can be matched. Rows 1, 3 and 11 are
    // payable: 1 x 10^2 = 100 money and 5 + 1 = 6 gems.
    std::vector<DocReward> rows = {
        Row(ERewardType::Money, 1, 2, 1),
        Row(ERewardType::SaiBi, 1, 0, 2),
        Row(ERewardType::Gem, 5, 0, 3),
        Row(static_cast<ERewardType>(2), 1, 0, 4),
        Row(ERewardType::NormalChest, 1, 0, 5),
        Row(ERewardType::premiumChest, 1, 0, 6),
        Row(ERewardType::Equipment, 1, Ids::Part, 7),
        Row(static_cast<ERewardType>(99), 1, 0, 8),
        Row(ERewardType::Money, 1, 400, 9),            // beyond what a double holds
        Row(ERewardType::Prop, 1, Ids::PropWithoutItem, 10),
        Row(ERewardType::Gem, 1, 0, 11),
    };
    LogCapture log;
    // One refused row makes the whole result false, yet the rows after it are still paid, as the
    // gem of row 11 shows.
    EXPECT_FALSE(RewardHelper::GetRewards(Scene(), rows, 1));
    ExpectPaid(Now(), {.money = 100, .gems = 6});
    EXPECT_EQ(log.Count(LogLevel::Error, "was not paid"), 8);
    // A type without a name is logged as its number, so rows 4 and 8 are searched with the digits
    // and the comma that ends them.
    for (const char* row : {"row 2 (SaiBi", "row 4 (2,", "row 5 (NormalChest", "row 6 (premiumChest", "row 7 (Equipment",
                            "row 8 (99,", "row 9 (Money", "row 10 (Prop"})
        EXPECT_EQ(log.Count(LogLevel::Error, row), 1) << row;
    EXPECT_EQ(log.Count(LogLevel::Error, "TbItem has no such row"), 1); // the bag's own line
}

TEST_F(RewardTest, AMissingReceiverLeavesTheRowUnpaid) {
    player->RemoveComponent<PetrolComponent>();
    AdComponent::Instance->Dispose();
    Scene().RemoveComponent<ChapterComponent>();
    LogCapture log;
    EXPECT_FALSE(RewardHelper::GetReward(Scene(), Row(ERewardType::Petrol, 1), 1));
    EXPECT_FALSE(RewardHelper::GetReward(Scene(), Row(ERewardType::AdTicket, 1), 1));
    EXPECT_FALSE(RewardHelper::GetReward(Scene(), Row(ERewardType::VenueCard, 1), 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no PetrolComponent"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no AdTicketComponent"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no ChapterComponent"), 1);

    // Without a player unit the currencies have nowhere to go.
    DropPlayer();
    // Forgets the three refusals above, so the count below covers the two currency rows alone.
    log.Clear();
    EXPECT_FALSE(RewardHelper::GetRewards(Scene(), {Row(ERewardType::Money, 1), Row(ERewardType::Gem, 1)}, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "was not paid"), 2);
}

// Money that would make the balance infinite is refused by the currency, and the reward says so
// rather than claiming it paid.
TEST_F(RewardTest, APaymentTheCurrencyRefusesIsReportedUnpaid) {
    Currency().money = CurrencyComponent::MoneyMax;
    LogCapture log;
    // 10^308 still fits a double; it is the sum with the full balance that does not. Row 9 of the
    // test above fails earlier, on the amount itself.
    EXPECT_FALSE(RewardHelper::GetReward(Scene(), Row(ERewardType::Money, 1, 308), 1));
    EXPECT_EQ(Currency().Money(), CurrencyComponent::MoneyMax);
    EXPECT_EQ(log.Count(LogLevel::Error, "was not paid: the balance would be no finite amount"), 1);
    // The refused money row does not take back the gem paid before it: 10 + 1 = 11.
    EXPECT_FALSE(RewardHelper::GetRewards(Scene(), {Row(ERewardType::Gem, 1), Row(ERewardType::Money, 2, 308)}, 1));
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 11);
}

TEST_F(RewardTest, ItemRewardLookup) {
    EXPECT_EQ(RewardHelper::GetItemDocReward(0), nullptr);
    EXPECT_EQ(RewardHelper::GetItemDocReward(Ids::Part), nullptr);
    const DocReward* reward = RewardHelper::GetItemDocReward(Ids::SpeedUp);
    // ASSERT stops the test here, because the next lines dereference the pointer.
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Type, ERewardType::Prop);
    EXPECT_EQ(reward->Param, Ids::SpeedUp);
}

TEST_F(RewardTest, WeightedChoice) {
    // A fixed seed repeats the same draws on each run, so the tolerance below cannot fail by
    // chance from one run to the next.
    RandomGenerator::SetSeed(12345);
    std::vector<DocReward> rows = {Row(ERewardType::Gem, 1, 0, 1), Row(ERewardType::Gem, 1, 0, 2),
                                   Row(ERewardType::Gem, 1, 0, 3)};
    rows[0].Weight = 1;
    rows[1].Weight = 0;
    rows[2].Weight = 3;
    // Indexed by row id 1 to 3; slot 0 stays unused.
    int picks[4] = {};
    for (int i = 0; i < 8000; ++i) ++picks[RewardHelper::GetWeightedRandomReward(rows).Id];
    EXPECT_EQ(picks[2], 0);
    // Weights 1, 0 and 3 sum to 4, so about 2000 and 6000 of the 8000 draws are expected, a ratio
    // of 3.
    EXPECT_NEAR(static_cast<double>(picks[3]) / picks[1], 3.0, 0.3);

    for (auto& row : rows) row.Weight = 0;
    // With a total weight of zero there is no row to choose, and the call throws just as it does
    // for an empty list.
    EXPECT_THROW(RewardHelper::GetWeightedRandomReward(rows), std::out_of_range);
    EXPECT_THROW(RewardHelper::GetWeightedRandomReward({}), std::out_of_range);
}

} // namespace
