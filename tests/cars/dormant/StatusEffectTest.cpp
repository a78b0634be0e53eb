// Status effects: applying, the two handlers, the count-down, the fan-out and the saved form.
#include "../UnitsTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/dormant/StatusEffect.h"
#include "cars/dormant/StatusEffectComponentDispatcher.h"
#include "cars/dormant/StatusEffectSystemEvent.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitFactory.h"
#include "core/PackHelper.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quarvel;
using UnitsTest::EffectEvents;
using Names = std::vector<std::string>;

namespace {

// Applies effect rows to a unit and reads the outcome from its StatusEffectComponent, whose
// children are the effects, and from the lists behind EffectEvents() and EffectRuns(), which the
// test handlers fill. SetUp loads the rows and then adds the dispatcher, since an effect fetches
// its handler when it is made. An applied effect may remove itself at once, wait for its apply
// event and then count down, or stay without a count-down; Seconds() moves the clock that ends the
// counting ones.
class StatusEffectTest : public UnitsTest::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        UseTestRows();
        Current().AddComponent<StatusEffectComponentDispatcher>();
    }
    Unit& Target(int32_t hp, int32_t maxHp) {
        Unit& unit = Fighter(hp, maxHp);
        unit.AddComponent<StatusEffectComponent>();
        return unit;
    }
    // A component that has no child container gives null instead of an empty one, so null counts
    // as zero effects.
    static size_t EffectCount(const Unit& unit) {
        const auto* children = unit.GetComponent<StatusEffectComponent>()->ChildrenOrNull();
        return children == nullptr ? 0 : children->Count();
    }
    static int32_t Hp(const Unit& unit) {
        return NumericComponentSystem::GetAsInt(*unit.GetComponent<NumericComponent>(), NumericType::Hp);
    }
    std::string Id(const Unit& unit) { return std::to_string(unit.Id); }
};

TEST_F(StatusEffectTest, ApplyingARowTwiceKeepsOneEffect) {
    Unit& unit = Target(5, 5);
    StatusEffectHelper::Apply(unit, UnitsTest::StopAttackEffect);
    StatusEffect* effect = StatusEffectHelper::Get(unit, UnitsTest::StopAttackEffect);
    ASSERT_NE(effect, nullptr);
    // The second apply finds the effect already there: the pointer stays the same, and neither a
    // second "apply" nor a second "timer start" is published.
    StatusEffectHelper::Apply(unit, UnitsTest::StopAttackEffect);
    EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::StopAttackEffect), effect);
    EXPECT_EQ(EffectCount(unit), 1u);
    EXPECT_EQ(EffectEvents(), (Names{"apply " + Id(unit), "timer start 2"})) << "the second apply only extends";
}

TEST_F(StatusEffectTest, HealingAddsHalfTheMaximumCappedAndReportsTheComputedHeal) {
    struct Case {
        int32_t hp, maxHp, after;
        const char* heal;
    };
    // The heal is half the maximum in whole numbers: 5 / 2 = 2 and 9 / 2 = 4. At 4 of 5 the sum 6
    // is capped to 5, and at 5 of 5 nothing changes, yet both report the uncapped 2.
    const Case cases[] = {{1, 5, 3, "2"}, {4, 5, 5, "2"}, {5, 5, 5, "2"}, {3, 9, 7, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hp << "/" << c.maxHp);
        // The event list is shared by all cases, so the last case's heal has to go before this one
        // is compared.
        EffectEvents().clear();
        Unit& unit = Target(c.hp, c.maxHp);
        StatusEffectHelper::Apply(unit, UnitsTest::HealingEffect);
        EXPECT_EQ(Hp(unit), c.after);
        EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::HealingEffect), nullptr) << "it removes itself";
        EXPECT_EQ(EffectCount(unit), 0u);
        EXPECT_EQ(EffectEvents(), Names{"heal " + Id(unit) + " " + c.heal});
    }
}

TEST_F(StatusEffectTest, HealingADeadCasterChangesNothingAndTheEffectStays) {
    Unit& unit = Target(0, 5);
    // With 0 health the handler neither heals nor publishes, and it does not reach the removal
    // either. An effect of this row therefore stays on the unit, unlike in the cases above where
    // it is gone right after the apply.
    StatusEffectHelper::Apply(unit, UnitsTest::HealingEffect);
    EXPECT_EQ(Hp(unit), 0);
    EXPECT_NE(StatusEffectHelper::Get(unit, UnitsTest::HealingEffect), nullptr);
    EXPECT_TRUE(EffectEvents().empty());
}

TEST_F(StatusEffectTest, StopAttackAwaitsItsApplyEventCountsDownAndPublishesItsRemoval) {
    Unit& unit = Target(5, 5);
    // Has to come before the apply: it keeps the apply event's handlers waiting until OpenApply,
    // which opens the gap in which the effect exists but does not count down.
    UnitsTest::HoldApply(true);
    StatusEffectHelper::Apply(unit, UnitsTest::StopAttackEffect);
    StatusEffect* effect = StatusEffectHelper::Get(unit, UnitsTest::StopAttackEffect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(EffectEvents(), Names{"apply " + Id(unit)});
    EXPECT_FALSE(StatusEffectHelper::CheckValid(*effect)) << "no count-down before the apply handlers end";
    // These two seconds do not count. The 3 s begin when the apply handlers end, so the effect
    // goes 3 s after OpenApply and not 1 s after it.
    Seconds(2);
    UnitsTest::OpenApply();
    EXPECT_EQ(EffectEvents(), (Names{"apply " + Id(unit), "timer start 2"}));
    EXPECT_TRUE(StatusEffectHelper::CheckValid(*effect));
    Seconds(2);
    EXPECT_NE(StatusEffectHelper::Get(unit, UnitsTest::StopAttackEffect), nullptr) << "1 s of 3 left";
    Seconds(1);
    EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::StopAttackEffect), nullptr);
    EXPECT_EQ(EffectCount(unit), 0u);
    EXPECT_EQ(EffectEvents(), (Names{"apply " + Id(unit), "timer start 2", "remove " + Id(unit)}));
}

TEST_F(StatusEffectTest, TheCountDownStartsOnlyWithATimeAndOnlyOnce) {
    Unit& unit = Target(5, 5);
    // Made by the factory without an apply, so no count-down has been started and the test alone
    // decides when one begins.
    StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(unit, UnitsTest::CountingEffect);
    StatusEffectHelper::StartTimer(*effect, 0);
    EXPECT_FALSE(StatusEffectHelper::CheckValid(*effect));
    EXPECT_EQ(EffectEvents(), Names{"timer start 4"}) << "the start event goes out all the same";
    StatusEffectHelper::AddTime(*effect, 500);
    EXPECT_FALSE(StatusEffectHelper::CheckValid(*effect)) << "time is only added to a running count-down";

    // The start with 0 left no count-down running, so this one takes hold and publishes the second
    // start event.
    StatusEffectHelper::StartTimer(*effect, 2000);
    EXPECT_TRUE(StatusEffectHelper::CheckValid(*effect));
    StatusEffectHelper::StartTimer(*effect, 9000);
    EXPECT_EQ(EffectEvents().size(), 2u) << "a running count-down is left alone";
    // Brings the running 2000 ms to 3000 ms. The effect is there after 2 s and gone after 3 s,
    // which also shows that the 9000 above was not taken over.
    StatusEffectHelper::AddTime(*effect, 1000);
    Seconds(2);
    EXPECT_NE(StatusEffectHelper::Get(unit, UnitsTest::CountingEffect), nullptr);
    Seconds(1);
    EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::CountingEffect), nullptr);
}

TEST_F(StatusEffectTest, TheFanOutWalksACopySoAnEffectMayRemoveItself) {
    Unit& unit = Target(5, 5);
    StatusEffectHelper::Apply(unit, UnitsTest::SelfRemovingEffect);
    StatusEffectHelper::Apply(unit, UnitsTest::CountingEffect);
    StatusEffectHelper::Apply(unit, UnitsTest::StopAttackEffect); // no spawn system: skipped
    StatusEffectSystemEvent::CheckSpawnUnitEvent(unit, 7);
    // Effects run in the order they were applied. The first removes itself during the walk and the
    // second is still reached with the spawned unit's id 7; of three effects two remain.
    EXPECT_EQ(UnitsTest::EffectRuns(), (Names{"run 3", "run 4 7"}));
    EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::SelfRemovingEffect), nullptr);
    EXPECT_EQ(EffectCount(unit), 2u);
    StatusEffectSystemEvent::CheckUnitAfterTakeDamageEvent(unit, 1);
    EXPECT_EQ(UnitsTest::EffectRuns().size(), 2u) << "neither handler takes damage events";

    // A unit without a StatusEffectComponent makes the fan-out throw instead of being passed over,
    // so the component has to be there before such an event is sent.
    Unit& bare = Fighter(5, 5);
    EXPECT_THROW(StatusEffectSystemEvent::CheckSpawnUnitEvent(bare, 1), std::logic_error);
}

TEST_F(StatusEffectTest, AnEffectWithoutHandlerIsNotApplied) {
    Unit& unit = Target(5, 5);
    expectedErrors = 2; // the handler fetch, then the apply
    StatusEffectHelper::Apply(unit, UnitsTest::UnknownHandlerEffect);
    EXPECT_EQ(StatusEffectHelper::Get(unit, UnitsTest::UnknownHandlerEffect), nullptr);
    // The effect that was begun is not left behind as a child, so a failed apply does not show up
    // in the count.
    EXPECT_EQ(EffectCount(unit), 0u);
}

TEST_F(StatusEffectTest, ASavedEffectResumesItsCountDownAndOneNotCountingDownIsDropped) {
    Unit* car = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Car});
    car->AddComponent<StatusEffectComponent>();
    UnitCacheHelper::UpdateComponents(*car);
    StatusEffectHelper::Apply(*car, UnitsTest::StopAttackEffect);
    StatusEffectHelper::Apply(*car, UnitsTest::CountingEffect);
    // The car belongs to the world before the reboot, so its id is copied out here and is all that
    // the load below uses.
    const int64_t carId = car->Id;
    Seconds(1);

    RebootWithRows();
    // The reboot brings a new current scene without this dispatcher. It has to be back before the
    // load, which makes the handlers of saved effects again.
    Current().AddComponent<StatusEffectComponentDispatcher>();
    Unit* loaded = UnitFactory::LoadUnit(Current(), carId, UnitType::Car);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetComponent<StatusEffectComponent>(), nullptr);
    EXPECT_EQ(EffectCount(*loaded), 1u) << "the effect without count-down is gone";
    StatusEffect* effect = StatusEffectHelper::Get(*loaded, UnitsTest::StopAttackEffect);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->handler, nullptr) << "the handler is made again";
    EXPECT_FALSE(effect->caster) << "nothing runs until it is applied";
    // One of the 3 s ran before the reboot, so 2 s are left: the effect survives this second and
    // ends with the next.
    Seconds(1);
    EXPECT_NE(StatusEffectHelper::Get(*loaded, UnitsTest::StopAttackEffect), nullptr);
    Seconds(1);
    EXPECT_EQ(StatusEffectHelper::Get(*loaded, UnitsTest::StopAttackEffect), nullptr) << "2 s after the load";
    EXPECT_EQ(EffectCount(*loaded), 0u);
}

TEST_F(StatusEffectTest, TheEffectsAreCachedBesideTheirUnitInRegistryOrder) {
    const Names& keys = UnitCacheComponent::Instance->unitCacheKeyList;
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys.front(), "Quarvel.NumericComponent");
    EXPECT_EQ(keys.back(), "Quarvel.StatusEffectComponent") << "registered after the other cached classes";
    // Guards against a second registration, which the check of the last key alone would not
    // notice.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Quarvel.StatusEffectComponent"), 1);
}

TEST_F(StatusEffectTest, TheSavedFormIsByteExact) {
    using TestSupport::ByteBuilder;
    Unit& unit = Target(5, 5);
    // Fixed ids replace the generated ones, so that the expected bytes can be written down.
    // Component and owner share 700, effect and count-down component share 710, and the timer has
    // 720.
    unit.Id = 700;
    auto* component = unit.GetComponent<StatusEffectComponent>();
    component->Id = 700;
    StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(unit, UnitsTest::CountingEffect);
    effect->Id = 710;
    auto* timerComponent = effect->GetComponent<StatusEffectTimerComponent>();
    timerComponent->Id = 710;
    timerComponent->timer->Id = 720;
    StatusEffectHelper::StartTimer(*effect, 3000);
    Seconds(1);
    // Read back rather than computed, as it depends on the clock at the moment the timer was
    // started.
    const int64_t finish = timerComponent->timer->finishTime;

    ByteBuilder b;
    // The leading 3 is the number of members of the outermost object: components, children and Id.
    // Nested objects are written inside their parent, so each parent's Id follows all of its
    // content and the 700 comes last.
    b.Raw({3}).Null().I32(1);                                   // component: no components, one child
    // The second argument of Tag is the member count. The 4 here covers the component list,
    // configId, the null children and the Id, and it has to change together with the members
    // written.
    b.Tag(9025, 4).I32(1);                                      // the effect: one component
    b.Tag(9026, 3).Null().I32(1);                               // its count-down component: one child
    // Six members. The 2000 is what is left of the 3000 ms after the one second above.
    b.Tag(1010, 6).Null().I64(2000).Null().I64(720).I64(finish).Bool(true);
    b.I64(710);                                                 // the count-down component's Id
    b.I32(UnitsTest::CountingEffect).Null().I64(710);           // configId, no children, Id
    b.I64(700);
    const std::vector<uint8_t> saved = PackHelper::Serialize(*component);
    EXPECT_EQ(saved, b.bytes);

    // Writing the copy again compares all saved members at once; it also shows that reading alone
    // does not alter the running count-down.
    Ref<StatusEffectComponent> back = PackHelper::Deserialize<StatusEffectComponent>(saved);
    EXPECT_EQ(PackHelper::Serialize(*back), saved) << "the round trip is byte-exact";
}

} // namespace
