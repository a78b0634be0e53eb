// The flying gifts' model on the game's fake clocks: the gate, the spawn timer against a hidden
// world and the stage selection, the choice among idle gifts, a load, bad rows, the rewards by
// kind and the saved forms.
#include "FlyingFixture.h"

#include "ads/SideBarAdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/PackHelper.h"
#include "core/RandomGenerator.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "platform/Log.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <cmath>

using namespace Quarvel;
using namespace FlyingTest;
using C = FlyingObjectComponentSystem;
using S = FlyingObjectSystem;
using Kind = EFlyingObjectType;

namespace {

class FlyingObjectTest : public FlyingFixture {
public:
    World& TheWorld() { return *WorldComponentSystem::GetCurrent(Current()); }
    // Looks the component up on each call, so after Fresh or a restart it reads the new spawn
    // timer and not the old one.
    bool Waiting() { return WrapRepeatedTimerSystem::HasTimer(*Gifts().reappearTimer); }
    // Counts appearances of whichever gift was drawn, for the tests where the draw among several
    // idle gifts is not known beforehand.
    int Appearances() {
        int n = 0;
        for (const std::string& e : Trace()) n += e.starts_with("appear ") ? 1 : 0;
        return n;
    }
    double Money() { return NumericHelper::GetMoney(Current()); }
    int32_t Gems() { return NumericHelper::GetGem(Current()); }
    // Seconds between the start of the wait and the next gift. The tests step to just short of it
    // and then just past it, so it has to match the wait the component really uses.
    static constexpr double Interval = 120.0;
};

template <class T>
void ExpectRoundTrip(const T& e) {
    // Writes the entity, reads it back and writes the copy again. Equal bytes show that each
    // written member survived the reading, without a comparison per type. The copy is owned by the
    // test, so it is disposed here.
    const std::vector<uint8_t> bytes = PackHelper::Serialize(e);
    Ref<T> back = PackHelper::Deserialize<T>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(PackHelper::Serialize(*back), bytes) << T::StaticType().Name;
    back->Dispose();
}

TEST_F(FlyingObjectTest, TheGateOpensAtItsThresholdOnceAndStartsTheWait) {
    EXPECT_FALSE(C::IsActivate(Gifts()));
    EXPECT_EQ(Gifts().childDict.size(), 5u);
    // The result tells whether this call opened the gate, not whether the gate is open: 2 is below
    // the threshold and gives false, 3 opens it, and 30 gives false again because nothing is left
    // to open.
    EXPECT_FALSE(C::Activate(Gifts(), 2)) << "below the row's 3";
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(C::Activate(Gifts(), 3));
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(C::Activate(Gifts(), 30)) << "already open";
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(C::IsActivate(Gifts())) << "the gate is saved";
}

// Each case: what stands in the way when the interval ends, and what follows.
struct SpawnCase {
    const char* name;
    bool worldShown;
    bool stageSelect;
    bool everyGiftBusy;
    int appearances;
    bool waitingAgain;
};

TEST_F(FlyingObjectTest, TheSpawnTimerSendsOneGiftOnlyWithTheWorldShownAndNoStageSelection) {
    const SpawnCase cases[] = {
        {"normal", true, false, false, 1, false},
        {"world hidden", false, false, false, 0, true},
        {"stage selection open", true, true, false, 0, true},
        {"no idle gift", true, false, true, 0, true},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new component, a closed gate and an empty trace, so the counts below
        // belong to that case alone. Unlock then starts the wait from zero.
        Fresh({Row(Kind::NormalChest, 60, 300), Row(Kind::GemChest, 5, 20)});
        Unlock();
        TheWorld().isShow = c.worldShown;
        StageSelect(c.stageSelect);
        // hasTimer is what makes a gift count as busy, so setting it on each gift leaves the draw
        // without a candidate and no action has to be run.
        if (c.everyGiftBusy)
            for (auto& [kind, gift] : Gifts().childDict) gift->actionTimer->hasTimer = true;
        game.Log().Clear();
        // Steps to 119.5 s and then to 120.5 s, so the interval's end falls between the two
        // checks.
        Seconds(Interval - 0.5);
        EXPECT_EQ(Appearances(), 0) << "not before the interval";
        Seconds(1);
        EXPECT_EQ(Appearances(), c.appearances);
        EXPECT_EQ(Waiting(), c.waitingAgain);
        if (c.everyGiftBusy) {
            EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "no gift is free to fly"), 1);
        }
        if (c.waitingAgain) {
            // A full interval again, counted from the blocked end.
            TheWorld().isShow = true;
            StageSelect(false);
            for (auto& [kind, gift] : Gifts().childDict) gift->actionTimer->hasTimer = false;
            // The blocked attempt came at 120 s and the clock stands at 120.5 s. Another 119 s
            // reaches 239.5 s, still short of the second end at 240 s, and 1.5 s more passes it. A
            // retry as soon as the obstacle is gone would fail the check for zero appearances.
            Seconds(Interval - 1);
            EXPECT_EQ(Appearances(), 0);
            Seconds(1.5);
            EXPECT_EQ(Appearances(), 1);
        }
        EXPECT_FALSE(Waiting()) << "the timer stays stopped while a gift is out";
        // An untapped chest needs about 25 s to stay and leave, and only then does a new 120 s
        // wait begin. These 121 s therefore end before a second gift can be due.
        Seconds(Interval + 1);
        EXPECT_EQ(Appearances(), 1) << "no second gift until the appearance is over";
    }
}

TEST_F(FlyingObjectTest, TheChoiceIsAmongIdleGiftsOnlyAndASeedRepeatsIt) {
    Fresh({Row(Kind::NormalChest, 60, 300), Row(Kind::NormalChestAd, 0, 600), Row(Kind::GemChest, 5, 20)});
    Gift(Kind::NormalChest).actionTimer->hasTimer = true;
    Gift(Kind::GemChest).actionTimer->hasTimer = true;
    // With a single idle gift the result cannot depend on the draw; twenty tries would very likely
    // expose a busy gift still being picked.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(C::RandomFlyingObject(Gifts()), &Gift(Kind::NormalChestAd));
    Gift(Kind::NormalChestAd).actionTimer->hasTimer = true;
    // No idle gift gives null, not a busy one, so callers have to check the result.
    EXPECT_EQ(C::RandomFlyingObject(Gifts()), nullptr);
    // The gifts are freed before the draws below, which read configId straight from the result and
    // need a gift each time.
    for (auto& [kind, gift] : Gifts().childDict) gift->actionTimer->hasTimer = false;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    RandomGenerator::SetSeed(7);
    for (int i = 0; i < 12; ++i) first.push_back(C::RandomFlyingObject(Gifts())->configId);
    RandomGenerator::SetSeed(7);
    for (int i = 0; i < 12; ++i) second.push_back(C::RandomFlyingObject(Gifts())->configId);
    EXPECT_EQ(first, second);
    // A repeated sequence alone would also pass if the same gift were returned each time; a count
    // below 12 rules that out.
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 12) << "more than one gift is drawn";
}

TEST_F(FlyingObjectTest, AfterALoadEachGiftStopsOnceAndTheFirstGiftComesAnIntervalAfterTheSceneIsReady) {
    Unlock();
    ASSERT_TRUE(Restart());
    EXPECT_NE(game.MilestoneIndex("flying gifts resumed"), -1);
    // No gift had an action running when the game was saved, so each of the five reports a stop
    // during the load and none reports a start.
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(Count("stop " + std::to_string(id)), 1) << id;
    EXPECT_EQ(Count("start 1"), 0);
    EXPECT_EQ(Appearances(), 0);
    // The wait is measured from the ready scene: nothing at 119 s, one gift by 120.5 s.
    Seconds(Interval - 1);
    EXPECT_EQ(Appearances(), 0);
    Seconds(1.5);
    EXPECT_EQ(Appearances(), 1);
}

TEST_F(FlyingObjectTest, ALockedGateResumesNothingAtALoad) {
    ASSERT_TRUE(Restart());
    // An index of -1 means the milestone was not reached. The empty trace adds that a closed gate
    // also holds back the stop events which an open gate publishes at a load.
    EXPECT_EQ(game.MilestoneIndex("flying gifts resumed"), -1);
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(Waiting());
}

TEST_F(FlyingObjectTest, AResumedActionTimerTicksOnAndEndsWithItsStopEvent) {
    Unlock();
    FlyingObject& gift = Gift(Kind::GemChest);
    // The running action is written straight into the saved fields: busy, with 2000 ms left. The
    // restart stores them and the load has to carry on from there, giving a start and not yet a
    // stop. After 2.5 s the rest has run out and the stop follows.
    gift.actionTimer->hasTimer = true;
    gift.actionTimer->restTime = 2000;
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Count("start 4"), 1);
    EXPECT_EQ(Count("stop 4"), 0);
    Seconds(2.5);
    EXPECT_EQ(Count("stop 4"), 1);
    // Looked up again because the gift variable refers to the object from before the restart.
    EXPECT_EQ(Gift(Kind::GemChest).actionTimer->restTime, 0);
}

TEST_F(FlyingObjectTest, ABadRowIsSkippedWithItsNameAndTheLaterRowsAreMade) {
    // Two kinds of bad row: one whose kind is unknown, and one that repeats a kind under another
    // Id. Gifts are kept by kind, so the second NormalChest has no place of its own even though
    // its Id is new.
    DocFlyingObject strange = Row(Kind::GemChest, 1, 1);
    strange.Id = 9;
    strange.Type = static_cast<EFlyingObjectType>(9);
    DocFlyingObject twin = Row(Kind::NormalChest, 1, 1);
    twin.Id = 7;
    game.Log().Clear();
    FlyingObjectComponent& gifts = Fresh({Row(Kind::NormalChest, 60, 300), strange, twin, Row(Kind::GemChest, 5, 20)});
    EXPECT_EQ(gifts.childDict.size(), 2u);
    EXPECT_NE(C::GetChild(gifts, Kind::GemChest), nullptr) << "made after the bad rows";
    // The twin row has Value 1, so reading 60 shows that the later row did not overwrite the
    // first.
    EXPECT_EQ(C::GetChild(gifts, Kind::NormalChest)->DocData().Value, 60) << "the first row of the kind";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "row 9"), 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "row 7 (NormalChest): a second row"), 1);
    // Counting the children as well as the dictionary shows that a refused row leaves no half-made
    // gift attached to the component.
    EXPECT_EQ(gifts.ChildrenOrNull()->Count(), 4u) << "two gifts, the daily counter and the spawn timer";
}

TEST_F(FlyingObjectTest, TheAdvertEventFollowsTheKind) {
    EXPECT_EQ(Gift(Kind::NormalChest).adRewardEvent, "flying_object_free_money_ad_reward");
    // The gem and parts chests use the double money event too, so this name does not tell which
    // kind was claimed.
    for (Kind k : {Kind::NormalChestAd, Kind::HigherChest, Kind::GemChest, Kind::PartsChest})
        EXPECT_EQ(Gift(k).adRewardEvent, "flying_object_double_money_ad_reward") << static_cast<int>(k);
}

TEST_F(FlyingObjectTest, MoneyChestsPaySecondsOfIncomeAtTheClaimTwiceDuringDoubleIncome) {
    Fresh({Row(Kind::NormalChest, 60, 300)});
    FlyingObject& gift = Gift(Kind::NormalChest);
    const double income = NumericHelper::GetPerSecondIncome(Current());
    ASSERT_GT(income, 0);
    // Value is a number of seconds: 60 pays sixty times the income per second, and the advert's
    // 300 pays three hundred times. The product is formed when asked for, which is why the boost
    // further down changes it for the same gift.
    EXPECT_DOUBLE_EQ(S::GetValue(gift), 60 * income);
    EXPECT_DOUBLE_EQ(S::GetRewardValue(gift), 300 * income);
    double before = Money();
    S::ClaimReward(gift);
    // No frame runs between the two readings, so no idle income slips in and the tolerance only
    // has to cover rounding.
    EXPECT_NEAR(Money() - before, 60 * income, 1e-6 * income);

    SideBarAd* boost = SideBarAdComponentSystem::GetChild(*Current().GetComponent<SideBarAdComponent>(), ESideBarAdType::DoubleIncome);
    ASSERT_NE(boost, nullptr);
    SideBarAdSystem::Activate(*boost, 100);
    Seconds(5.1);
    SideBarAdSystem::ClaimAdReward(*boost);
    ASSERT_TRUE(SideBarAdSystem::HasAction(*boost));
    EXPECT_DOUBLE_EQ(S::GetValue(gift), 2 * 60 * income);
    // Read again, because the seconds spent on the boost have added idle income to the balance.
    before = Money();
    // No frame is run after the start, so the money has to be paid in the coroutine's first
    // stretch, before it waits for anything.
    S::ClaimAdReward(Ref<FlyingObject>(gift)).Coroutine();
    EXPECT_NEAR(Money() - before, 2 * 300 * income, 1e-6 * income);
}

TEST_F(FlyingObjectTest, GemChestsPayWholeGemsTruncated) {
    // The fractions tell truncation from rounding: 5.7 pays 5 where rounding would give 6, and 2.9
    // pays 2 instead of 3.
    Fresh({Row(Kind::GemChest, 5.7f, 2.9f)});
    FlyingObject& gift = Gift(Kind::GemChest);
    int32_t before = Gems();
    S::ClaimReward(gift);
    EXPECT_EQ(Gems() - before, 5);
    before = Gems();
    S::ClaimAdReward(Ref<FlyingObject>(gift)).Coroutine();
    game.RunFrames(1);
    EXPECT_EQ(Gems() - before, 2);
}

TEST_F(FlyingObjectTest, APartsChestPaysNothingPlainlyAndAnUpgradedPartByAdvertOnTheBoardOrInTheStash) {
    FlyingObject& gift = Gift(Kind::PartsChest);
    MergeGridComponent& board = *MergeGridComponentSystem::GetMy(Current());
    ItemStashComponent& stash = *board.GetComponent<ItemStashComponent>();
    const double money = Money();
    const int32_t gems = Gems();
    // The cell is found before the claims, so the same one can be checked for staying empty after
    // the plain claim and for holding the part after the advert.
    auto [found, cell] = MergeGridComponentSystem::GetEmptyGrid(board);
    ASSERT_TRUE(found);
    S::ClaimReward(gift);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(GridSystem::HeldItem(*cell), nullptr);

    const Tables& t = ItemHelper::LoadedTables();
    // Only the level of this draw is used. The claim makes its own draw and may pick another item,
    // so the test relies on the unlocked items sharing one level.
    const int32_t drawLevel = t.TbEquipment.Get(MergeHelper::GetRandomUnlockItemId(*board.GetComponent<MergeLevelComponent>())).Level;
    S::ClaimAdReward(Ref<FlyingObject>(gift)).Coroutine();
    game.RunFrames(30);
    const Item* placed = GridSystem::HeldItem(*cell);
    ASSERT_NE(placed, nullptr) << "drawn onto the first empty cell";
    EXPECT_EQ(t.TbEquipment.Get(placed->configId).Level, drawLevel + 1) << "and raised one level";

    FillBoard();
    // Counted after the board is full, so the one added entry comes from the claim and not from
    // filling the cells.
    const int32_t stashed = ItemStashComponentSystem::ItemQueueCount(stash);
    S::ClaimAdReward(Ref<FlyingObject>(gift)).Coroutine();
    game.RunFrames(30);
    // An assertion, because back() on an empty queue would be undefined; the newest part is at the
    // end of the queue.
    ASSERT_EQ(ItemStashComponentSystem::ItemQueueCount(stash), stashed + 1) << "a full board stashes the part";
    EXPECT_EQ(t.TbEquipment.Get(stash.itemQueue.back()->configId).Level, drawLevel + 1);
}

TEST_F(FlyingObjectTest, TheSavedFormsRoundTripByteForByteWithTheirMembers) {
    Unlock();
    FlyingObject& gift = Gift(Kind::HigherChest);
    // One use of the daily counter and a rest time of 4000 give the saved members values other
    // than zero, so a dropped member would show.
    WrapDailyTimesSystem::AddTimes(*Gifts().dailyTimes);
    gift.actionTimer->restTime = 4000;
    ExpectRoundTrip(Gifts());
    ExpectRoundTrip(gift);
    const std::vector<uint8_t> component = PackHelper::Serialize(Gifts());
    EXPECT_EQ(component[0], 4);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(gift);
    EXPECT_EQ(bytes[0], 5);
    // The timer member is written last, from the child.
    const std::vector<uint8_t> timer = PackHelper::Serialize(*gift.actionTimer);
    // The size check comes first because the next line steps back from the end by the timer's
    // length, which must stay inside the gift's bytes.
    ASSERT_GT(bytes.size(), timer.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(timer.size()), bytes.end()), timer);

    const int64_t timerId = gift.actionTimer->Id;
    ASSERT_TRUE(Restart());
    // An equal Id shows that the load kept the saved timer child instead of making a second one
    // beside it.
    EXPECT_EQ(Gift(Kind::HigherChest).actionTimer->Id, timerId) << "the saved child is the live timer";
    EXPECT_EQ(Gifts().dailyTimes->times, 1);
    EXPECT_EQ(Gifts().dailyTimes->maxTimes, 5);
    EXPECT_EQ(Gifts().childDict.size(), 5u);
}

} // namespace
