// The player's petrol on the fake unscaled clock: the refill, its resumption after a load, the
// experience and its level, the handlers that pay it, and its saved record.
#include "WorldTestSupport.h"

#include "blocks/values/WrapLevelComponent.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "cars/EquipStoreComponent.h"
#include "cars/EquipStorePage.h"
#include "cars/GarageSpotComponent.h"
#include "core/EntityEventSystem.h"
#include "core/PackHelper.h"
#include "merge/MergeEvents.h"
#include "platform/Clock.h"
#include "stages/ChapterComponent.h"
#include "stages/StageEvents.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"

#include <climits>

using namespace Quarvel;
using TestSupport::ByteBuilder;
using WorldTest::Count;

namespace {

using P = PetrolComponentSystem;
// In milliseconds, so 180 frames of one second make one refill.
constexpr int64_t Interval = 180000; // the shipped refill interval

// Frames of one second move the clock, and the trace shows the order of the changes, starts and
// stops of the refill.
class PetrolTest : public WorldTest::WorldFixture {
protected:
    WrapLevelComponent& Level() { return *Petrol().GetComponent<WrapLevelComponent>(); }
    int64_t Rest() { return P::RestTime(Petrol()); }
    void Seconds(int n) { Frames(n, 1.0); }
    // Active, with `count` petrol and no count-down.
    void ActiveIdleAt(int32_t count) {
        // The order matters: the count is set while the petrol is inactive, and then the flag is
        // written directly, because P::Active would start a refill below the limit. It therefore
        // needs petrol that has not been activated yet.
        P::SetPetrol(Petrol(), count); // inactive: starts nothing
        Petrol().isActive = true;
        ASSERT_FALSE(P::HasCoolDown(Petrol()));
        WorldTest::Trace().clear();
    }
    template <class E>
    void Publish(E e) {
        // Published on the current scene, so the game's own handlers do the work.
        EntityEventSystem::Instance()->Publish(Current(), e);
    }
};

TEST_F(PetrolTest, ANewPlayerStartsFullInactiveWithoutARefill) {
    EXPECT_EQ(Petrol().count, 5);
    EXPECT_EQ(Petrol().Limit(), 5);
    EXPECT_FALSE(P::IsActive(Petrol()));
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
    EXPECT_EQ(Level().level, 1);
    EXPECT_EQ(Level().maxLevel, 20);
    EXPECT_EQ(Level().totalExp, 100.0f);
    // Inactive petrol is spent, but not refilled.
    EXPECT_TRUE(P::Use(Petrol(), 2));
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
}

TEST_F(PetrolTest, ActivationWithAFullTankStartsNothingAndASpendStartsAFullInterval) {
    P::Active(Petrol());
    EXPECT_TRUE(P::IsActive(Petrol()));
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
    EXPECT_EQ(Count("petrol active"), 1);
    P::Active(Petrol());
    EXPECT_EQ(Count("petrol active"), 1) << "activation happens once";

    EXPECT_TRUE(P::Use(Petrol(), 1));
    EXPECT_EQ(Rest(), Interval);
    // One second short of the interval: the refill comes with the 180th second and not before.
    Seconds(179);
    EXPECT_EQ(Petrol().count, 4);
    Seconds(1);
    EXPECT_EQ(Petrol().count, 5);
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
    // More than two intervals, in which a refill still running would have shown.
    Seconds(400);
    EXPECT_EQ(Petrol().count, 5) << "a full tank does not refill";
}

TEST_F(PetrolTest, ASpendDuringARefillKeepsItsTimeAndTheNextIntervalIsFull) {
    P::Active(Petrol());
    P::Use(Petrol(), 1);
    Seconds(140);
    ASSERT_EQ(Rest(), 40000);
    // 40 s of the 180 are left, and a second spend must not start the interval over. The count
    // goes from 4 to 2, and the refill 40 s later makes it 3.
    EXPECT_TRUE(P::Use(Petrol(), 2));
    EXPECT_EQ(Rest(), 40000);
    Seconds(40);
    EXPECT_EQ(Petrol().count, 3);
    EXPECT_EQ(Rest(), Interval);
    Seconds(180);
    EXPECT_EQ(Petrol().count, 4);
}

TEST_F(PetrolTest, TheFillingTickPublishesOneChangeTwoStopsAndNoStart) {
    P::Active(Petrol());
    P::Use(Petrol(), 1);
    Seconds(179);
    WorldTest::Trace().clear();
    Seconds(1);
    // The count goes from 4 to the limit of 5. A start in this list would mean a count-down
    // running on a full tank.
    EXPECT_EQ(WorldTest::Trace(), (std::vector<std::string>{"petrol stop", "petrol change 5", "petrol stop"}));
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
}

TEST_F(PetrolTest, ARefillThatDoesNotFillStartsTheNextOnce) {
    P::Active(Petrol());
    P::Use(Petrol(), 2);
    Seconds(179);
    WorldTest::Trace().clear();
    Seconds(1);
    // From 3 to 4 the tank is still below 5, so the change is followed by exactly one new start. A
    // second start would show as another entry.
    EXPECT_EQ(WorldTest::Trace(), (std::vector<std::string>{"petrol change 4", "petrol stop", "petrol start"}));
    EXPECT_EQ(Rest(), Interval);
}

TEST_F(PetrolTest, AnHourClosedResumesWithTheTimeLeftAndAddsNothing) {
    P::Active(Petrol());
    P::Use(Petrol(), 1);
    Seconds(150);
    ASSERT_EQ(Rest(), 30000);
    // The clock moves without frames, as if the game were closed. Twenty intervals would fit into
    // the hour, but the saved rest of 30 s is what counts.
    Platform::Clock::Advance(3'600'000);
    Reboot();
    EXPECT_EQ(Petrol().count, 4);
    EXPECT_TRUE(P::IsActive(Petrol()));
    EXPECT_EQ(Rest(), 30000);
    Seconds(29);
    EXPECT_EQ(Petrol().count, 4);
    Seconds(1);
    EXPECT_EQ(Petrol().count, 5);
}

TEST_F(PetrolTest, ALoadStartsARefillBelowTheLimitAndFinishesOneWhenFull) {
    ActiveIdleAt(2);
    Reboot();
    EXPECT_EQ(Rest(), Interval) << "below the limit without a count-down: a fresh one";

    // 9 is above the limit of 5, which by itself would end the count-down. The two lines below
    // therefore write a running one by hand, to save a state that the normal calls do not leave
    // behind.
    P::SetPetrol(Petrol(), 9);
    Petrol().coolDownTimer->hasTimer = true; // a saved count-down of a tank that is full now
    Petrol().coolDownTimer->restTime = 5000;
    Reboot();
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
    EXPECT_EQ(Petrol().coolDownTimer->restTime, 0);
}

TEST_F(PetrolTest, ChangesFromOutsideTheRefillStartItBelowTheLimit) {
    struct Case {
        const char* name;
        std::function<void(PetrolComponent&)> change;
        int32_t limit;
    };
    const std::vector<Case> cases = {
        {"SetPetrol", [](PetrolComponent& p) { P::SetPetrol(p, 3); }, 5},
        {"AddPetrol", [](PetrolComponent& p) { P::AddPetrol(p, 1); }, 5},
        {"level-up", [](PetrolComponent& p) { P::AddExp(p, 100); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(TestSupport::ShippedAssets());
        // The level-up case starts with a full tank of 5: only the limit rising to 6 leaves room
        // for a refill. The other two stay below the limit of 5 by themselves.
        ActiveIdleAt(c.name == std::string("level-up") ? 5 : 2);
        c.change(Petrol());
        EXPECT_EQ(Petrol().Limit(), c.limit);
        EXPECT_EQ(Rest(), Interval);
        EXPECT_EQ(Count("petrol start"), 1);
    }
    // A running count-down goes on.
    Seconds(60);
    // The state is that of the last case, with a refill 60 s old. Neither adding nothing nor
    // setting a lower count may restart it, so 120 s remain.
    P::AddPetrol(Petrol(), 0);
    P::SetPetrol(Petrol(), 1);
    EXPECT_EQ(Rest(), Interval - 60000);
}

TEST_F(PetrolTest, AddingSaturatesAtTheLargestCountAndFullStopsTheRefill) {
    P::Active(Petrol());
    P::Use(Petrol(), 1);
    // 4 + 20 = 24: the limit of 5 bounds the refill, not the rewards.
    P::AddPetrol(Petrol(), 20);
    EXPECT_EQ(Petrol().count, 24) << "rewards lift the count above the limit";
    EXPECT_FALSE(P::HasCoolDown(Petrol()));
    // 24 more than the largest int would overflow, so the sum is held at INT_MAX.
    P::AddPetrol(Petrol(), INT_MAX);
    EXPECT_EQ(Petrol().count, INT_MAX);
    P::AddPetrol(Petrol(), 10);
    EXPECT_EQ(Petrol().count, INT_MAX);
    EXPECT_TRUE(P::Use(Petrol(), INT_MAX));
    EXPECT_EQ(Petrol().count, 0);
}

TEST_F(PetrolTest, UseSucceedsWithExactlyEnoughAndFailsWithoutChange) {
    P::SetPetrol(Petrol(), 3);
    WorldTest::Trace().clear();
    EXPECT_FALSE(P::Use(Petrol(), 4));
    EXPECT_EQ(Petrol().count, 3);
    // A refused spend publishes nothing, so listeners do not see a change that did not happen.
    EXPECT_TRUE(WorldTest::Trace().empty());
    EXPECT_TRUE(P::Use(Petrol(), 3));
    EXPECT_EQ(Petrol().count, 0);
    EXPECT_EQ(Count("petrol change 0"), 1);
}

TEST_F(PetrolTest, EachLevelOfOneGainCostsTheStartingThreshold) {
    // Small numbers make the thresholds easy to follow: 10 at level 1 and 5 more for each level,
    // with two more petrol in the limit per level.
    Fresh(WorldTest::PetrolConfig([](DocPetrolConfig& c) {
        c.InitialExp = 10;
        c.PerLevelIncreaseExp = 5;
        c.MaxLevel = 4;
        c.OneLevelAddLimitCount = 2;
    }));
    WorldTest::Trace().clear();
    // The threshold is read once for the whole gain, so both levels cost 10: 25 - 10 - 10 = 5 left
    // at level 3. Afterwards the threshold is 10 + 2 × 5 = 20 and the limit 5 + 2 × 2 = 9.
    P::AddExp(Petrol(), 25);
    EXPECT_EQ(Level().level, 3);
    EXPECT_EQ(Level().exp, 5.0f);
    EXPECT_EQ(Level().totalExp, 20.0f);
    EXPECT_EQ(Petrol().Limit(), 9);
    EXPECT_EQ(WorldTest::Trace(), (std::vector<std::string>{"petrol upgrade", "petrol change 5"}))
        << "one upgrade for two levels; inactive petrol starts no refill";

    // 5 + 100 = 105 covers several thresholds of 20, but only one level is left: 105 - 20 = 85.
    P::AddExp(Petrol(), 100);
    EXPECT_EQ(Level().level, 4) << "a gain across thresholds stops at the highest level";
    EXPECT_EQ(Level().exp, 85.0f) << "what is left at the highest level stays";
    P::AddExp(Petrol(), 7);
    EXPECT_EQ(Level().exp, 85.0f) << "at the highest level nothing is added";
}

TEST_F(PetrolTest, TheHandlersPayTheirExperienceToThePlayer) {
    const DocPetrolConfig& config = Tables().TbPetrolConfig;
    // The part comes from the table, so the expected gain follows its own level.
    const DocEquipment& part = Tables().TbEquipment.DataList().back();
    struct Case {
        const char* name;
        std::function<void()> publish;
        float exp;
    };
    const std::vector<Case> cases = {
        {"store claim", [&] { Publish(EquipStoreItemClaimEvent{}); }, config.GainAccessoriesExp},
        {"spot unlock", [&] { Publish(GarageSpotUnlockEvent{}); }, config.GainCarExp},
        {"new part", [&] { Publish(NewMergeItemEvent{part.Id, 0}); }, config.MergeAddExp * static_cast<float>(part.Level)},
        {"part without an equipment row", [&] { Publish(NewMergeItemEvent{987654, 0}); }, 0},
        {"stage break", [&] { Publish(StageBreakDifficultyEvent{}); }, config.StageBreakDifficultyExp},
        {"stage repeat", [&] { Publish(StageRepeatEvent{}); }, config.StageRepeatExp},
    };
    // The shipped values are fixed here as well, because the cases alone would accept any number
    // that the table holds.
    EXPECT_EQ(config.GainAccessoriesExp, 15.0f);
    EXPECT_EQ(config.GainCarExp, 80.0f);
    EXPECT_EQ(config.StageBreakDifficultyExp, 30.0f);
    EXPECT_EQ(config.StageRepeatExp, 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the value read is one gain alone. A gain also has to stay
        // below the threshold of 100, or a level-up would take its share out of it.
        Level().exp = 0;
        c.publish();
        EXPECT_EQ(Level().exp, c.exp);
    }
}

TEST_F(PetrolTest, AClaimInThePartsStoreEarnsTheStoreClaimExperienceOnce) {
    auto& store = *Current().AddComponent<EquipStoreComponent>();
    EquipStoreItem* item = nullptr;
    // The part may be on any page, so the pages are searched until one has it.
    for (const auto& [type, page] : store.childDict)
        if (item == nullptr) item = EquipStorePageSystem::GetChild(*page, 501); // a free part
    ASSERT_NE(item, nullptr);
    Level().exp = 0;
    EquipStoreItemSystem::ClaimReward(*item);
    EXPECT_EQ(Level().exp, Tables().TbPetrolConfig.GainAccessoriesExp);
    // The experience has to stay at one gain, which shows that a repeated claim does not reach the
    // handler's reward again.
    EquipStoreItemSystem::ClaimReward(*item);
    EXPECT_EQ(Level().exp, Tables().TbPetrolConfig.GainAccessoriesExp) << "a claimed part is not claimed again";
}

TEST_F(PetrolTest, TheOpenedChapterGateActivatesThePetrol) {
    auto* chapters = Current().AddComponent<ChapterComponent>();
    // Spent before the activation, when no refill starts; opening the gate then finds 4 of 5 and
    // starts a full interval.
    P::Use(Petrol(), 1);
    EXPECT_TRUE(ChapterComponentSystem::Activate(*chapters, 1000));
    EXPECT_TRUE(P::IsActive(Petrol()));
    EXPECT_EQ(Rest(), Interval);
}

TEST_F(PetrolTest, TheSavedRecordRoundTripsWithARunningCountDown) {
    P::Active(Petrol());
    P::Use(Petrol(), 2);
    // 42.5 is below the threshold of 100, so it stays as experience and the level remains 1.
    P::AddExp(Petrol(), 42.5f);
    // Three seconds make the saved rest differ from the full interval.
    Seconds(3);
    PetrolComponent& petrol = Petrol();
    const WrapRepeatedRestTimer& timer = *petrol.coolDownTimer;
    ByteBuilder expected;
    expected.Raw({5}).I32(2);
    expected.Tag(1006, 5).Null().F32(42.5f).Null().I64(petrol.Id).I32(1);
    // The running timer is saved with its rest of 177000 ms. Its finish time depends on the clock,
    // so it is taken from the timer itself.
    expected.Tag(1010, 6).Null().I64(Interval - 3000).Null().I64(petrol.Id).I64(timer.finishTime).Bool(true);
    // After the two nested records come the active flag, the id and the count of 3, which is 5
    // less the 2 spent.
    expected.Bool(true).Null().I64(petrol.Id).I32(3);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(petrol);
    EXPECT_EQ(bytes, expected.bytes);
    Ref<PetrolComponent> back = PackHelper::Deserialize<PetrolComponent>(bytes);
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
}

} // namespace
