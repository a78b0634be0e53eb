// The turntable's model on the booted game: the price of a spin, the draw, the pay table, the
// spin that pays at its start, the gate, the daily reset and the saved form.
#include "ads/AdComponent.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventComponent.h"
#include "core/ObjectWait.h"
#include "merge/window/UIMerge.h"
#include "ui/window/UIWindowEvents.h"
#include "core/EntityEventSystem.h"
#include "core/PackHelper.h"
#include "core/RandomGenerator.h"
#include "core/TypeRegistry.h"
#include "guides/LuckyTurntable.h"
#include "guides/RateComponent.h"
#include "guides/window/UIRate.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "platform/RatingPrompt.h"
#include "ui/window/UIComponent.h"
#include "guides/TurntableComponent.h"
#include "guides/TurntableComponentEvents.h"
#include "guides/TurntableHelper.h"
#include "platform/Log.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Tests the turntable and the rating prompt mostly on a headless game, with event recorders added
// to the game's own registrations. The recorders append a word per event to this one shared list,
// which Start and Restart clear before loading, so it holds the events of the current load and
// what follows it. Tests run a frame after publishing and then count the words. The price, draw
// and angle tests need no game and call the static functions directly.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Record picks one of these overloads by its event type, so recording a further event takes an
// overload here and a line in RegisterRecords.
std::string Describe(const TurntableUnlockEvent&) { return "unlock"; }
std::string Describe(const TurntableResetDailyTimesEvent&) { return "reset"; }
std::string Describe(const TurntableRefreshDailyFreeTimesEvent&) { return "free times"; }
std::string Describe(const RateShowEvent&) { return "rate"; }

template <class E>
class Record final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E e) override {
        Trace().push_back(Describe(e));
        co_return;
    }
};

void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<TurntableUnlockEvent>>();
    r.Event<Record<TurntableResetDailyTimesEvent>>();
    r.Event<Record<TurntableRefreshDailyFreeTimesEvent>>();
    r.Event<Record<RateShowEvent>>();
}

// Reads through the component's global instance, so it can be called only once the game has
// booted.
const Tables& T() { return *TableConfigComponent::Instance->tables; }

DocTurntableRewardProbability Slice(TurntableRewardType type, float count, int32_t weight) {
    DocTurntableRewardProbability entry;
    entry.Reward.Type = type;
    entry.Reward.Count = count;
    entry.Weight = weight;
    return entry;
}

// The slices are alike except for their weight, so a test can tell them apart by index or weight
// alone.
DocTurntable Wheel(const std::vector<int32_t>& weights) {
    DocTurntable wheel;
    wheel.Id = 1;
    for (int32_t weight : weights) wheel.Rewards.push_back(Slice(TurntableRewardType::Diamond, 1, weight));
    return wheel;
}

// Boots the game for each test and looks the entities up anew on each accessor call. That matters
// after Restart: a reference taken before it belongs to the previous run and must be fetched
// again.
class TurntableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook has to run before boot, when the registrations are read. It appends to a copy
        // of the current list and sets that back, so the game's own handlers stay registered
        // beside the recorders.
        game.beforeBoot = [](Platform::Host&) {
            std::vector<CodeLoader::Registration> registrations = CodeLoader::Registrations();
            registrations.push_back(&RegisterRecords);
            CodeLoader::SetRegistrations(registrations);
        };
        ASSERT_TRUE(Start());
    }

    // The trace is cleared before Boot and not after it, so events published during loading remain
    // visible to the test.
    bool Start() {
        Trace().clear();
        if (!game.Boot()) return false;
        game.RunUntilStarted();
        return game.Finished();
    }
    bool Restart() {
        Trace().clear();
        if (!game.Restart()) return false;
        game.RunUntilStarted();
        return game.Finished();
    }

    EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    TurntableComponent& Turntable() { return *TurntableComponentSystem::Of(Client()); }
    LuckyTurntable& Lucky() { return *TurntableComponentSystem::GetLuckyTurntable(Turntable()); }
    // The gate's level is the first parameter of the feature row that the turntable's config
    // points to, so the tests follow the table if the level changes.
    int32_t Threshold() { return T().TbFeature.Get(T().TbTurntableConfig.FeatureId).Params.front(); }

    TestSupport::HeadlessGame game;
};

TEST(TurntablePriceTest, SpinsComeFreeThenForAnAdvertThenClose) {
    using P = TurntableSpinPrice;
    struct Case {
        int32_t used, freeTimes, maxTimes;
        bool adEnable;
        P price;
    };
    // The daily maximum is decided first: {3, 5, 3} is Closed although 5 spins would be free.
    // Below it, a spin is Free while used is under the free share or when adverts are off, so {1,
    // 1, 3} is an Advert with adverts on and Free with them off. A maximum of 0 closes the wheel
    // from the start.
    const Case cases[] = {
        {0, 1, 3, true, P::Free},     {1, 1, 3, true, P::Advert},  {2, 1, 3, true, P::Advert},
        {3, 1, 3, true, P::Closed},   {4, 1, 3, true, P::Closed},  {1, 1, 3, false, P::Free},
        {2, 1, 3, false, P::Free},    {3, 1, 3, false, P::Closed}, {0, 0, 1, true, P::Advert},
        {3, 5, 3, true, P::Closed},   {2, 5, 3, true, P::Free},    {0, 0, 0, true, P::Closed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TurntableComponentSystem::PriceOf(c.used, c.freeTimes, c.maxTimes, c.adEnable), c.price)
            << c.used << " used of " << c.maxTimes << ", " << c.freeTimes << " free, adverts " << c.adEnable;
}

TEST(TurntableDrawTest, AZeroWeightIsNeverDrawnAndAnEmptyWheelDrawsNothing) {
    // The fixed seed makes the draws repeatable, so the tolerance on the counts below cannot fail
    // by chance from run to run.
    RandomGenerator::SetSeed(73);
    std::map<int, int> hits;
    for (int i = 0; i < 4000; ++i) {
        auto [index, entry] = TurntableHelper::GetRandomReward(Wheel({0, 1, 1, 2}));
        ++hits[index];
        // The returned entry must belong to the returned index: in this wheel index 3 weighs 2,
        // and 1 and 2 weigh 1.
        EXPECT_EQ(entry.Weight, index == 3 ? 2 : 1);
    }
    EXPECT_EQ(hits.count(0), 0u);
    // Index 3 holds 2 of the total weight 4, so half of 4000 draws are expected. The standard
    // deviation is about 32, which makes 150 a wide margin.
    EXPECT_NEAR(hits[3], 2000, 150);
    // Index -1 reports that there was nothing to draw, both for no slices and for a total weight
    // of 0.
    EXPECT_EQ(TurntableHelper::GetRandomReward(Wheel({})).first, -1);
    EXPECT_EQ(TurntableHelper::GetRandomReward(Wheel({0, 0})).first, -1);
}

TEST(TurntableAngleTest, SlicesSitAtWholeDegreesAndTheTurnEndsOnTheDrawnSlice) {
    struct Case {
        size_t slices;
        int32_t angle;
    };
    // The angle is cut to whole degrees: 360 / 7 gives 51, which would leave 3 degrees of the
    // circle uncovered. No slices give 0, so the division by the count has to be avoided.
    for (const Case c : {Case{8, 45}, Case{7, 51}, Case{6, 60}, Case{1, 360}, Case{0, 0}})
        EXPECT_EQ(LuckyTurntableSystem::RewardAngle(c.slices), c.angle) << c.slices;
    // The arguments are full turns, slice index and slice angle: 7 * 360 + 3 * 45 = 2655, negated
    // for the direction of the turn. Slice 0 ends on whole turns, 4 * 360 = 1440.
    EXPECT_FLOAT_EQ(LuckyTurntableSystem::TargetAngle(7, 3, 45), -2655.f);
    EXPECT_FLOAT_EQ(LuckyTurntableSystem::TargetAngle(4, 0, 60), -1440.f);
    EXPECT_EQ(LuckyTurntableSystem::FlickerIntervalMs(0.2f), 200);
    EXPECT_EQ(LuckyTurntableSystem::FlickerIntervalMs(0.15f), 150);
    // One flicker takes two toggles, so 3 flickers make 6.
    EXPECT_EQ(LuckyTurntableSystem::FlickerToggles(3), 6) << "six toggles of 0.2 s: 1.2 s before the payout";
}

TEST_F(TurntableTest, ThePayTableByType) {
    const double income = NumericHelper::GetPerSecondIncome(Client());
    // With an income of 0 the Money case would expect 0 and prove nothing, so the test stops here.
    ASSERT_GT(income, 0);
    struct Case {
        DocTurntableRewardProbability slice;
        double returned, money, gems;
    };
    // Money pays its count as seconds of income. Diamond drops the fraction, so 2.9 pays 2.
    // Redouble returns its count cut to 3 but changes neither balance, and None and Prop return 0.
    const Case cases[] = {
        {Slice(TurntableRewardType::Money, 30, 1), 30 * income, 30 * income, 0},
        {Slice(TurntableRewardType::Diamond, 2.9f, 1), 2, 0, 2},
        {Slice(TurntableRewardType::None, 8, 1), 0, 0, 0},
        {Slice(TurntableRewardType::Prop, 8, 1), 0, 0, 0},
        {Slice(TurntableRewardType::Redouble, 3.7f, 1), 3, 0, 0},
    };
    for (const Case& c : cases) {
        // The balances are read again for each case because earlier payments stay on the account.
        // No frame runs in between, so the difference is the payment alone.
        const double money = NumericHelper::GetMoney(Client());
        const int32_t gems = NumericHelper::GetGem(Client());
        EXPECT_DOUBLE_EQ(TurntableHelper::AddReward(Client(), c.slice, 1), c.returned) << static_cast<int>(c.slice.Reward.Type);
        EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Client()) - money, c.money);
        EXPECT_EQ(NumericHelper::GetGem(Client()) - gems, c.gems);
    }
    // A type without a pay rule throws, unlike None and Prop, which quietly pay 0.
    EXPECT_THROW(TurntableHelper::AddReward(Client(), Slice(static_cast<TurntableRewardType>(5), 1, 1), 1), std::out_of_range);
}

TEST_F(TurntableTest, AFreshTurntableIsLockedWithItsWheelAndGate) {
    TurntableComponent& turntable = Turntable();
    EXPECT_FALSE(turntable.hasUnlock);
    EXPECT_EQ(turntable.dailyTimes, 0);
    EXPECT_EQ(turntable.dailyFreeTimes, T().TbTurntableConfig.DailyFreeTimes);
    EXPECT_FALSE(turntable.wrapFeatureComponent);
    ASSERT_NE(TurntableComponentSystem::GetFeature(turntable), nullptr);
    EXPECT_EQ(TurntableComponentSystem::GetFeature(turntable)->configId, T().TbTurntableConfig.FeatureId);
    EXPECT_EQ(Lucky().configId, T().TbTurntableConfig.LuckyTurntableId);
    // Six slices divide the circle into 60 degrees each.
    EXPECT_EQ(Lucky().DocData().Rewards.size(), 6u);
}

TEST_F(TurntableTest, TheGateUnlocksOnceAtItsThreshold) {
    TurntableComponent& turntable = Turntable();
    // One below the threshold leaves the gate shut and the threshold itself opens it, which fixes
    // the comparison as "at least".
    TurntableComponentSystem::Activate(turntable, Threshold() - 1);
    EXPECT_FALSE(turntable.hasUnlock);
    TurntableComponentSystem::Activate(turntable, Threshold());
    EXPECT_TRUE(turntable.hasUnlock);
    TurntableComponentSystem::Activate(turntable, Threshold() + 4);
    // Unlock returns false once the turntable is open. Together with the higher Activate above, it
    // shows that repeated calls publish no second event.
    EXPECT_FALSE(TurntableComponentSystem::Unlock(turntable));
    game.RunFrames(1);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "unlock"), 1);
}

TEST_F(TurntableTest, TheDaysFirstSpinTakesSliceZeroAndEverySpinPaysAtItsStart) {
    TurntableComponent& turntable = Turntable();
    const int32_t gems = NumericHelper::GetGem(Client());
    const double money = NumericHelper::GetMoney(Client());
    RandomGenerator::SetSeed(5);
    // Nothing has opened the gate here: StartSpin works on a turntable that is still locked, so
    // hasUnlock has to be checked before it is called.
    TurntableSpin first = LuckyTurntableSystem::StartSpin(turntable);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(turntable.dailyTimes, 1);
    EXPECT_DOUBLE_EQ(first.paid, 60 * NumericHelper::GetPerSecondIncome(Client())) << "slice 0 is 60 s of income";
    EXPECT_DOUBLE_EQ(Lucky().rewardTotalCount, first.paid);
    // The money is on the account as soon as StartSpin returns, with no frame run and no animation
    // finished.
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Client()) - money, first.paid);
    EXPECT_EQ(NumericHelper::GetGem(Client()), gems);
    for (int spin = 2; spin <= 5; ++spin) {
        TurntableSpin next = LuckyTurntableSystem::StartSpin(turntable);
        ASSERT_TRUE(next.Spun());
        // The stored reward must be the slice at the drawn index, since a mismatch would show one
        // prize and pay another.
        EXPECT_EQ(Lucky().reward.Reward.Id, Lucky().DocData().Rewards[static_cast<size_t>(next.index)].Reward.Id);
        EXPECT_EQ(turntable.dailyTimes, spin);
    }
    // Five spins use up the shipped daily maximum of 5, so neither a free nor an advert spin is
    // left.
    EXPECT_FALSE(TurntableComponentSystem::HasTimes(turntable));
    EXPECT_EQ(TurntableComponentSystem::NextPrice(turntable), TurntableSpinPrice::Closed);
}

TEST_F(TurntableTest, AWheelThatDrawsNothingOrAnUnknownSliceSpinsNothingWithOneError) {
    TurntableComponent& turntable = Turntable();
    // The row belongs to the loaded tables, so the edit is seen by the code under test. It is put
    // back at the end; the loop uses EXPECT checks, which do not leave the function and so cannot
    // skip that step.
    DocTurntable& row = const_cast<DocTurntable&>(Lucky().DocData());
    const DocTurntable shipped = row;
    struct Case {
        const char* name;
        DocTurntable wheel;
        int32_t used;
    };
    DocTurntable unknown = Wheel({1});
    unknown.Rewards[0].Reward.Type = static_cast<TurntableRewardType>(9);
    // The used count chooses the path. At 0 the spin takes slice 0 without a draw, which must cope
    // with an empty list and with a type that cannot be paid. From 1 on it draws, which is why
    // "all zero" starts at 1: as a first spin it would land on slice 0.
    const Case cases[] = {{"all zero", Wheel({0, 0, 0}), 1}, {"empty", Wheel({}), 0}, {"empty later", Wheel({}), 2},
                          {"unknown type", unknown, 0}};
    for (const Case& c : cases) {
        row.Rewards = c.wheel.Rewards;
        turntable.dailyTimes = c.used;
        const double money = NumericHelper::GetMoney(Client());
        const int32_t gems = NumericHelper::GetGem(Client());
        game.Log().Clear();
        EXPECT_FALSE(LuckyTurntableSystem::StartSpin(turntable).Spun()) << c.name;
        // A spin that cannot pay must not use up one of the day's spins.
        EXPECT_EQ(turntable.dailyTimes, c.used) << c.name << ": nothing counted";
        EXPECT_EQ(NumericHelper::GetMoney(Client()), money) << c.name;
        EXPECT_EQ(NumericHelper::GetGem(Client()), gems) << c.name;
        EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 1) << c.name;
    }
    row = shipped;
}

TEST_F(TurntableTest, TheDaysFirstSpinLandsOnSliceZeroEvenAtWeightZero) {
    DocTurntable& row = const_cast<DocTurntable&>(Lucky().DocData());
    const DocTurntable shipped = row;
    // Weight 0 on slice 0 separates the two paths: a draw can never return it, so index 0 can come
    // only from the first-spin rule.
    row.Rewards = Wheel({0, 1, 1, 2}).Rewards;
    RandomGenerator::SetSeed(9);
    for (int day = 0; day < 20; ++day) {
        // The reset sets dailyTimes back to 0, which makes the next spin a day's first again. Over
        // 20 rounds that checks 80 weighted draws.
        TurntableComponentSystem::ResetDailyTimes(Turntable());
        EXPECT_EQ(LuckyTurntableSystem::StartSpin(Turntable()).index, 0);
        for (int spin = 2; spin <= 5; ++spin) EXPECT_NE(LuckyTurntableSystem::StartSpin(Turntable()).index, 0) << "later never at weight 0";
    }
    row = shipped;
}

TEST_F(TurntableTest, MidnightResetsTheCountAlsoWhileLocked) {
    TurntableComponent& turntable = Turntable();
    turntable.dailyTimes = 5;
    // The midnight event is published by hand, so the test does not depend on the clock. The
    // turntable has not been unlocked, and its count must still be cleared.
    EntityEventSystem::Instance()->Publish(Client(), DailyMidnightCycleEvent{});
    game.RunFrames(1);
    EXPECT_EQ(turntable.dailyTimes, 0);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "reset"), 1);
}

TEST_F(TurntableTest, AllAdvertsRemovedMakeEverySpinFreeFromTheNextLoad) {
    AdComponent* ad = Client().GetComponent<AdComponent>();
    ASSERT_NE(ad, nullptr);
    AdComponentSystem::RemoveAllAds(*ad);
    // The free share is worked out at load, so removing the adverts changes nothing until the
    // restart below.
    EXPECT_EQ(Turntable().dailyFreeTimes, T().TbTurntableConfig.DailyFreeTimes) << "a run keeps its free share";
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Turntable().dailyFreeTimes, T().TbTurntableConfig.DailyMaxTimes);
    // With 3 of 5 spins used, a free share of 1 would ask for an advert; the raised share of 5
    // keeps the spin free.
    Turntable().dailyTimes = 3;
    EXPECT_EQ(TurntableComponentSystem::NextPrice(Turntable()), TurntableSpinPrice::Free);
}

TEST_F(TurntableTest, ASpinCutShortByAQuitKeepsItsPaymentAndCount) {
    TurntableComponentSystem::Activate(Turntable(), Threshold());
    LuckyTurntableSystem::StartSpin(Turntable());
    LuckyTurntableSystem::StartSpin(Turntable());
    const double money = NumericHelper::GetMoney(Client());
    const int32_t gems = NumericHelper::GetGem(Client());
    // Bytes taken before the restart are compared with those of the loaded turntable, so a saved
    // field that is lost or altered on loading shows up.
    const std::vector<uint8_t> saved = PackHelper::Serialize(Turntable());
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(Turntable().hasUnlock);
    EXPECT_EQ(Turntable().dailyTimes, 2);
    EXPECT_TRUE(TurntableComponentSystem::GetFeature(Turntable())->active);
    EXPECT_FALSE(Turntable().wrapFeatureComponent);
    EXPECT_EQ(PackHelper::Serialize(Turntable()), saved) << "the loaded turntable writes the same bytes";
    // Money is compared with "at least" because income may add to it while the game runs again.
    // Gems have no such source here and must match exactly.
    EXPECT_GE(NumericHelper::GetMoney(Client()), money);
    EXPECT_EQ(NumericHelper::GetGem(Client()), gems) << "nothing paid again at load";
    EXPECT_EQ(Trace().size(), 1u) << "only the load's free-times refresh, no unlock";
}

TEST_F(TurntableTest, TheRatingPromptIsDueOnceWhenItsGateOpens) {
    RateComponent& rate = *RateComponentSystem::Of(Client());
    const int32_t threshold = T().TbFeature.Get(T().TbRateConfig.RateFeatureId).Params.front();
    // Pins the shipped level, so a change of the table is noticed here; the calls below use the
    // value read from the row.
    EXPECT_EQ(threshold, 28);
    // Activate returns true just for the call that opens the gate, and false both below the
    // threshold and once it is open.
    EXPECT_FALSE(RateComponentSystem::Activate(rate, threshold - 1));
    EXPECT_TRUE(RateComponentSystem::Activate(rate, threshold)) << "the threshold itself opens the gate";
    EXPECT_FALSE(RateComponentSystem::Activate(rate, threshold + 3));
    game.RunFrames(1);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "rate"), 1);

    const std::vector<uint8_t> saved = PackHelper::Serialize(rate);
    ASSERT_TRUE(Restart());
    // Restart has replaced the entities, so the component is fetched again and the earlier
    // reference is not used any more.
    RateComponent& loaded = *RateComponentSystem::Of(Client());
    EXPECT_TRUE(RateComponentSystem::IsActivate(loaded));
    EXPECT_EQ(PackHelper::Serialize(loaded), saved);
    // Runs the feature check over the loaded state as well, since a gate that is already open must
    // not publish its event a second time.
    FeatureHelper::CheckFeature(Client());
    EXPECT_FALSE(RateComponentSystem::Activate(loaded, threshold + 5));
    game.RunFrames(1);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "rate"), 0) << "a loaded open gate asks nothing";
}

KivTask<> AwaitRateNotice(Ref<ObjectWait> wait, int* notices) {
    Wait_RateShow notice = co_await ObjectWaitSystem::Wait<Wait_RateShow>(wait);
    // A wait can also end with another result, for example when its owner goes away, and that must
    // not count as a notice.
    if (notice.Error == WaitTypeError::Success) ++*notices;
}

// The notices a show of the merge window posts while the prompt is pending; nothing waits on them
// in the game.
int MergeShowNotices(EntityScene& client, TestSupport::HeadlessGame& game) {
    int notices = 0;
    // The wait has to be in place before the event is published, or the notice would find nobody
    // waiting.
    AwaitRateNotice(Ref<ObjectWait>(*client.GetComponent<ObjectWait>()), &notices).Coroutine();
    auto* window = client.AddChild<UIWindow>();
    // A bare window carrying UIMerge's type is enough for the listener, so the real merge window
    // need not be opened.
    window->WindowId = &UIMerge::StaticType();
    DynamicEventSystem::Instance()->Publish(client, ShowWindowEvent{Ref<UIWindow>(*window)});
    game.RunFrames(1);
    window->Dispose();
    // A wait left pending ends with the scene's wait place; it counts nothing.
    return notices;
}

TEST_F(TurntableTest, APendingPromptPostsItsNoticeWhenTheMergeWindowShows) {
    RateComponent* rate = RateComponentSystem::Of(Client());
    EXPECT_NE(rate->GetComponent<DynamicEventComponent>(), nullptr) << "listening from its creation";
    EXPECT_EQ(MergeShowNotices(Client(), game), 0) << "the gate is closed";
    const int32_t threshold = T().TbFeature.Get(T().TbRateConfig.RateFeatureId).Params.front();
    ASSERT_TRUE(RateComponentSystem::Activate(*rate, threshold));
    // Opening the gate drops the listener for the rest of this run. After a restart it is back as
    // long as the prompt has no answer.
    EXPECT_EQ(rate->GetComponent<DynamicEventComponent>(), nullptr) << "until the prompt is shown";
    game.RunFrames(3);
    // Quit with the prompt unanswered: the loaded prompt listens again.
    ASSERT_TRUE(Restart());
    rate = RateComponentSystem::Of(Client());
    ASSERT_NE(rate->GetComponent<DynamicEventComponent>(), nullptr);
    EXPECT_EQ(MergeShowNotices(Client(), game), 1);
    // HasRate is the saved mark of an answer, and with it set the next load adds no listener.
    GameStatsComponentSystem::SetBool(*UnitHelper::GetMyGameStats(Client()), GameStatsType::HasRate);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(RateComponentSystem::Of(Client())->GetComponent<DynamicEventComponent>(), nullptr) << "answered: nothing pending";
}

// Opens the gate, answers the prompt; the rating flag and the platform prompts afterwards.
void AnswerThePrompt(TurntableTest& test, TestSupport::HeadlessGame& game, EntityScene& client, bool yes) {
    (void)test;
    // The prompt object is shared by the whole process, so openings left from an earlier test
    // would spoil the count below.
    Platform::RatingPrompt::Instance().Clear();
    UIComponent& windows = *client.GetComponent<UIComponent>();
    GameStatsComponent& stats = *UnitHelper::GetMyGameStats(client);
    const int32_t threshold = T().TbFeature.Get(T().TbRateConfig.RateFeatureId).Params.front();
    // No rating window may be open yet, so the one found after the frames comes from this
    // activation.
    ASSERT_EQ(UIComponentSystem::GetWindow<UIRate>(windows), nullptr);
    ASSERT_TRUE(RateComponentSystem::Activate(*RateComponentSystem::Of(client), threshold));
    game.RunFrames(3);
    UIRate* window = UIComponentSystem::GetWindow<UIRate>(windows);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(windows, &UIRate::StaticType()));
    // Showing the window is not an answer: the flag must stay false until a button is pressed.
    EXPECT_FALSE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasRate));
    UIRateViewComponent& view = *UIRateSystem::View(*window);
    (yes ? view.E_YesButtonButton() : view.E_NoButtonButton())->onClick.Invoke();
    game.RunFrames(2);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasRate));
    // Both buttons set the flag and close the window, but only yes reaches the platform's prompt.
    EXPECT_EQ(Platform::RatingPrompt::Instance().Openings().size(), yes ? 1u : 0u);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(windows, &UIRate::StaticType()));
}

TEST_F(TurntableTest, YesOnTheRatingWindowAsksThePlatformOnce) { AnswerThePrompt(*this, game, Client(), true); }

TEST_F(TurntableTest, NoOnTheRatingWindowOnlyRemembersTheAnswer) { AnswerThePrompt(*this, game, Client(), false); }

} // namespace
