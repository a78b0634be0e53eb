// Availability after a wait or for a price, the manual availability, the action flag, the
// feature group and the config id block.
#include "../TimerBlocksFixture.h"
#include "blocks/items/ActionComponent.h"
#include "blocks/unlocks/AvailableComponent.h"
#include "blocks/unlocks/AvailableHelper.h"
#include "blocks/values/ConfigIdComponent.h"
#include "blocks/unlocks/FeatureGroup.h"
#include "blocks/unlocks/ManualAvailableComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/ATimer.h"
#include "core/InvokeHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Quarvel {

// An AvailableComponent is tested against the rows and the 100 gems that SetUp provides.
// NewAvailable puts one on a fresh TestAvailableOwner, StartAction begins its wait with TickType,
// and each timer call passes through TestAvailableTick to AvailableComponentSystem::Run, which
// answers true on the tick that ends the wait. The owner counts the ticks and keeps the number of
// the ending one. AvailableHelper ends a wait for gems instead, and FeatureGroup joins
// availability with the unlock and manual blocks. Saved forms are compared byte by byte.
class TestAvailableOwner final : public Entity {
    KIV_ENTITY(TestAvailableOwner)

public:
    int endedAtTick = 0;
    int ticks = 0;

    // The two counters are not in the saved list, so a loaded owner counts its ticks from 0 again.
    KIV_SAVED(61002, &TestAvailableOwner::componentsDB, &TestAvailableOwner::childrenDB, &TestAvailableOwner::Id)
};

class TestAvailableTick final : public ATimer<TestAvailableOwner> {
protected:
    void Run(TestAvailableOwner* self) override {
        if (self == nullptr) return;
        // Counting comes before Run, so the first tick is number 1 and endedAtTick stays 0 as long
        // as the wait has not ended through a tick.
        ++self->ticks;
        if (AvailableComponentSystem::Run(*self->GetComponent<AvailableComponent>())) self->endedAtTick = self->ticks;
    }
};

} // namespace Quarvel

using namespace Quarvel;
using namespace TimeBlocksTest;

namespace {

using S = AvailableComponentSystem;
constexpr int32_t TickType = 9103;

// costTime is in milliseconds. Fields of the row that are not set here keep their defaults.
DocAvailable Row(int32_t id, int32_t costTime, CurrencyType type, int32_t cost, int32_t costReduce) {
    DocAvailable row;
    row.Id = id;
    row.CostTime = costTime;
    row.CostType = type;
    row.Cost = cost;
    row.CostReduce = costReduce;
    return row;
}

class AvailableTest : public TimeBlocksFixture {
protected:
    void SetUp() override {
        TimeBlocksFixture::SetUp();
        // The rows sit on the edges of the price rule: no wait at all (2), just under one step of
        // 60 ms (4), a reduction that lands exactly on zero (3) and one that goes far past it (1).
        // Row 5 has no reduction, so its price stays at 50.
        UseRows("tbavailable", std::vector<DocAvailable>{
                                   Row(1, 60000, CurrencyType::Gem, 10, 1),
                                   Row(2, 0, CurrencyType::Gem, 5, 0),
                                   Row(3, 6000, CurrencyType::Money, 100, 1),
                                   Row(4, 59, CurrencyType::Money, 100, 1),
                                   Row(5, 2500, CurrencyType::Gem, 50, 0),
                                   Row(6, 600, CurrencyType::Money, 100, 3),
                               });
        NewPlayer();
        // The tests that pay compare against this balance or set their own.
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 100);
    }
    void RegisterTestTypes(TypeRegistry& r) override {
        r.Entity<TestAvailableOwner>();
        r.Invoke<TestAvailableTick>(TickType);
        RegisterSaveClasses<TestAvailableOwner>();
    }
    // Each call points owner at the newest entity. Earlier ones stay in the scene, and their
    // components remain usable through the references already returned.
    AvailableComponent& NewAvailable(int32_t row) {
        owner = Scene().AddChild<TestAvailableOwner>();
        return *owner->AddComponent<AvailableComponent>(row);
    }

    TestAvailableOwner* owner = nullptr;
};

TEST_F(AvailableTest, TheWakePriceTakesOffCostReduceForEveryWhole60MsOfTheWaitAndNeverGoesBelowZero) {
    struct Case {
        int32_t row;
        CurrencyType type;
        // doubleValue keeps the full Cost of the row, and value is the price after the reduction.
        double doubleValue;
        int32_t value;
    };
    // Row 6 waits 600 ms, which is ten steps of 60, so its price is 100 - 10 * 3 = 70. Row 4 has
    // no whole step and stays at 100. Row 3 has a hundred steps and reaches 0. Row 1 has a
    // thousand, which would give 10 - 1000 = -990, and is held at 0.
    for (Case c : {Case{3, CurrencyType::Money, 100, 0}, Case{4, CurrencyType::Money, 100, 100},
                   Case{6, CurrencyType::Money, 100, 70}, Case{2, CurrencyType::Gem, 5, 5},
                   Case{1, CurrencyType::Gem, 10, 0}}) {
        AvailableComponent& a = NewAvailable(c.row);
        EXPECT_EQ(a.currencyInfo, (CurrencyInfo{c.type, c.doubleValue, c.value})) << "row " << c.row;
        // Adding the component grants nothing, not even for row 2 with its zero wait; that takes a
        // StartAction. The count-down child exists in every case.
        EXPECT_FALSE(a.isAvailable);
        EXPECT_TRUE(a.actionTimer);
        owner->Dispose();
    }
}

TEST_F(AvailableTest, ARowWithoutWaitingTimeIsAvailableAtOnce) {
    AvailableComponent& a = NewAvailable(2);
    S::StartAction(a, TickType);
    EXPECT_TRUE(S::IsAvailable(a));
    // CanAvailable asks whether availability can still be gained, so it turns false once it has
    // been.
    EXPECT_FALSE(S::CanAvailable(a));
    EXPECT_FALSE(S::HasTimer(a));
    EXPECT_EQ(RegisteredTimers(), 0u);
    // Continuing a component that is already available leaves it as it is.
    S::ContinueAction(a, TickType);
    EXPECT_TRUE(S::IsAvailable(a));
}

TEST_F(AvailableTest, TheWaitEndsOnTheTickThatUsesUpCostTime) {
    AvailableComponent& a = NewAvailable(5);
    S::StartAction(a, TickType);
    EXPECT_TRUE(S::HasTimer(a));
    // A tick comes once a second: 2500 ms fall to 1500, then to 500, and the third tick uses up
    // the rest.
    Seconds(2);
    EXPECT_FALSE(S::IsAvailable(a));
    Seconds(1);
    EXPECT_TRUE(S::IsAvailable(a));
    EXPECT_EQ(owner->endedAtTick, 3);
    EXPECT_FALSE(S::HasTimer(a));
    // The tick count must stand still now, which shows that the repeating timer was removed and
    // not merely ignored.
    Seconds(2);
    EXPECT_EQ(owner->ticks, 3);
}

TEST_F(AvailableTest, AvailableIsFinalAndStopsTheWaitOnce) {
    AvailableComponent& a = NewAvailable(5);
    S::StartAction(a, TickType);
    S::Available(a);
    EXPECT_TRUE(a.isAvailable);
    EXPECT_FALSE(S::HasTimer(a));
    EXPECT_EQ(RegisteredTimers(), 0u);
    // Neither a second Available nor a late FinishAction may take the availability back.
    S::Available(a);
    S::FinishAction(a);
    EXPECT_TRUE(a.isAvailable);

    AvailableComponent& b = NewAvailable(5);
    S::StartAction(b, TickType);
    // Stopping ends the ticks without granting anything, unlike Available above.
    S::StopAction(b);
    EXPECT_FALSE(S::HasTimer(b));
    EXPECT_FALSE(b.isAvailable);
}

TEST_F(AvailableTest, SkippingTheWaitPaysThePriceOnlyWhileNotAvailable) {
    AvailableComponent& a = NewAvailable(5); // 50 gems
    S::StartAction(a, TickType);
    // One gem short of the price: the payment is refused as a whole and the balance stays
    // untouched.
    NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 49);
    EXPECT_FALSE(AvailableHelper::CanAvailableByCurrency(a));
    EXPECT_FALSE(AvailableHelper::AvailableByCurrency(a));
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 49);

    NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 120);
    EXPECT_TRUE(AvailableHelper::AvailableByCurrency(a));
    // 120 - 50 = 70, and the running wait ends together with the payment.
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 70);
    EXPECT_TRUE(a.isAvailable);
    EXPECT_FALSE(S::HasTimer(a));

    // 70 gems would still cover the price of 50, so this refusal comes from the availability and
    // not from the balance.
    EXPECT_FALSE(AvailableHelper::CanAvailableByCurrency(a));
    EXPECT_FALSE(AvailableHelper::AvailableByCurrency(a));
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 70);
}

TEST_F(AvailableTest, AFreePriceCostsNothingAndGivesNothing) {
    AvailableComponent& a = NewAvailable(1); // a full reduction would be -990 gems
    // No wait was started here: paying does not depend on a running timer.
    EXPECT_TRUE(AvailableHelper::AvailableByCurrency(a));
    // A negative price would have raised the balance to 1090.
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 100);
}

TEST_F(AvailableTest, ALoadedAvailabilityFindsItsCountDownAndResumesIt) {
    AvailableComponent& a = NewAvailable(5);
    // Fixed ids make the expected bytes below predictable.
    owner->Id = 900;
    a.Id = 900; // a component carries the Id its owner had when it was added
    a.actionTimer->Id = 901;
    S::StartAction(a, TickType);
    // One tick leaves 1500 of the 2500 ms, the rest time written into the expected record.
    Seconds(1);
    Bytes timer = ByteBuilder().Raw({6}).Null().I64(1500).Null().I64(901).I64(a.actionTimer->finishTime).Bool(true).bytes;
    ByteBuilder b;
    b.Raw({5}).Null().I32(5).I32(1).Tag(1010, 6);
    // The count-down's bytes are spliced in without their first one, the 6, because the Tag call
    // before has already been given it.
    b.bytes.insert(b.bytes.end(), timer.begin() + 1, timer.end());
    b.I64(900).Bool(false);
    ExpectRoundTrip(a, b.bytes);

    Bytes saved = PackHelper::Serialize(*owner);
    // The old owner goes before the copy is loaded, so its running timer cannot be mistaken for a
    // resumed one.
    owner->Dispose();
    Ref<TestAvailableOwner> back = PackHelper::Deserialize<TestAvailableOwner>(saved);
    Scene().AddChild(*back);
    AvailableComponent& loaded = *back->GetComponent<AvailableComponent>();
    ASSERT_TRUE(loaded.actionTimer);
    EXPECT_EQ(loaded.actionTimer->restTime, 1500);
    // The saved record holds no price, so this one has to be worked out again from row 5.
    EXPECT_EQ(loaded.currencyInfo, (CurrencyInfo{CurrencyType::Gem, 50, 50}));
    // After a load HasTimer only says that a wait is pending. Nothing is registered with the
    // clock, and no time is used up, until ContinueAction.
    EXPECT_TRUE(S::HasTimer(loaded));
    EXPECT_EQ(RegisteredTimers(), 0u);
    S::ContinueAction(loaded, TickType);
    Seconds(2);
    EXPECT_TRUE(loaded.isAvailable);
    // The loaded owner counts from 0: 1500 ms fall to 500 on its first tick and run out on the
    // second.
    EXPECT_EQ(back->endedAtTick, 2);
}

TEST_F(AvailableTest, ARecordWithoutItsCountDownLoadsWithAFreshOne) {
    AvailableComponent& a = NewAvailable(5);
    a.Id = 5;
    // The second Null stands where the full record in the test above carries its count-down.
    Bytes record = ByteBuilder().Raw({5}).Null().I32(5).Null().I64(5).Bool(false).bytes;
    Ref<AvailableComponent> back = PackHelper::Deserialize<AvailableComponent>(record);
    Scene().AddChild<TestAvailableOwner>()->AddComponent(*back);
    ASSERT_TRUE(back->actionTimer);
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "without its count-down"), 1);
    // The replacement must be usable and not just present.
    S::StartAction(*back, TickType);
    EXPECT_TRUE(S::HasTimer(*back));
}

TEST_F(AvailableTest, ManualAvailabilityIsSetOnceAndSaved) {
    auto* manual = Scene().AddChild<TestAvailableOwner>()->AddComponent<ManualAvailableComponent>();
    manual->Id = 3;
    EXPECT_FALSE(ManualAvailableComponentSystem::IsManualAvailable(*manual));
    // The result tells whether this call changed the flag, so only the first one returns true.
    EXPECT_TRUE(ManualAvailableComponentSystem::ManualAvailable(*manual));
    EXPECT_FALSE(ManualAvailableComponentSystem::ManualAvailable(*manual));
    EXPECT_TRUE(manual->isManualAvailable);
    ExpectRoundTrip(*manual, ByteBuilder().Raw({4}).Null().Bool(true).Null().I64(3).bytes);
}

TEST_F(AvailableTest, TheFeatureGroupCombinesWhatIsGiven) {
    auto* holder = Scene().AddChild<TestAvailableOwner>();
    auto* locked = holder->AddComponent<WrapUnlockComponent>();
    auto* unlocked = Scene().AddChild<TestAvailableOwner>()->AddComponent<WrapUnlockComponent>();
    unlocked->isUnlock = true;
    AvailableComponent& waiting = NewAvailable(5);
    AvailableComponent& ready = NewAvailable(2);
    // Row 2 has no wait, so starting it makes it available at once. The component of row 5 is
    // never started and stays unavailable.
    S::StartAction(ready, TickType);
    auto* manualOff = Scene().AddChild<TestAvailableOwner>()->AddComponent<ManualAvailableComponent>();
    auto* manualOn = Scene().AddChild<TestAvailableOwner>()->AddComponent<ManualAvailableComponent>();
    manualOn->isManualAvailable = true;

    // A missing unlock block counts as no condition, but a missing availability block refuses.
    // That is why null with ready passes and unlocked with null does not.
    EXPECT_FALSE(FeatureGroup::IsAvailable(nullptr, nullptr));
    EXPECT_FALSE(FeatureGroup::IsAvailable(unlocked, nullptr));
    EXPECT_TRUE(FeatureGroup::IsAvailable(nullptr, &ready));
    EXPECT_TRUE(FeatureGroup::IsAvailable(unlocked, &ready));
    EXPECT_FALSE(FeatureGroup::IsAvailable(locked, &ready));
    EXPECT_FALSE(FeatureGroup::IsAvailable(unlocked, &waiting));

    // Here the manual block is the required one: both others may be missing, yet each one that is
    // given must agree.
    EXPECT_TRUE(FeatureGroup::IsManualAvailable(nullptr, nullptr, manualOn));
    EXPECT_FALSE(FeatureGroup::IsManualAvailable(nullptr, nullptr, manualOff));
    EXPECT_FALSE(FeatureGroup::IsManualAvailable(unlocked, &ready, nullptr));
    EXPECT_FALSE(FeatureGroup::IsManualAvailable(locked, nullptr, manualOn));
    EXPECT_FALSE(FeatureGroup::IsManualAvailable(nullptr, &waiting, manualOn));
    EXPECT_TRUE(FeatureGroup::IsManualAvailable(unlocked, &ready, manualOn));
}

TEST_F(AvailableTest, TheActionFlagAndTheConfigIdBlock) {
    auto* action = Scene().AddChild<TestAvailableOwner>()->AddComponent<ActionComponent>();
    EXPECT_FALSE(ActionComponentSystem::IsAction(*action));
    ActionComponentSystem::ContinueAction(*action);
    EXPECT_TRUE(ActionComponentSystem::IsAction(*action));
    ActionComponentSystem::StopAction(*action);
    EXPECT_FALSE(ActionComponentSystem::IsAction(*action));

    auto* config = Scene().AddChild<TestAvailableOwner>()->AddComponent<ConfigIdComponent>(int32_t{1002});
    config->Id = 11;
    EXPECT_EQ(config->configId, 1002);
    // 0 means that no neighbour has been set.
    EXPECT_EQ(config->preConfigId, 0);
    EXPECT_EQ(config->nextConfigId, 0);
    ConfigIdComponentSystem::SetPreConfigId(*config, 1001);
    ConfigIdComponentSystem::SetNextConfigId(*config, 1003);
    // The neighbours are saved too, after the Id.
    ExpectRoundTrip(*config, ByteBuilder().Raw({6}).Null().I32(1002).Null().I64(11).I32(1001).I32(1003).bytes);
}

} // namespace
