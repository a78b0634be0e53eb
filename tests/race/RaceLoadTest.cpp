// The board, the store and the series across restarts: what start-up makes, the saved forms, and
// saves loaded against tables that changed since.
#include "RaceTestSupport.h"

#include "core/PackHelper.h"
#include "platform/Log.h"
#include "support/ByteBuilder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace RaceTest;
using TestSupport::ByteBuilder;

namespace {

// Lists the keys in the dictionary's own iteration order, so a comparison with {1, 3, 4} checks
// the order as well as the content.
template <class Dict>
std::vector<int32_t> Keys(const Dict& dict) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : dict) keys.push_back(key);
    return keys;
}

// Copies the first shipped row so that the fields a test doesn't care about keep usable values. A
// next of 0 ends the chain.
DocRace RaceRow(int32_t id, int32_t next) {
    DocRace row = Shipped().TbRace.DataList().front();
    row.Id = id;
    row.NextId = next;
    return row;
}

// As RaceRow, for a step of the ladder. With Condition 1 a single win completes the step, so one
// won race moves both the series and the ladder forward.
DocRaceRank StepRow(int32_t id, int32_t next) {
    DocRaceRank row = Shipped().TbRaceRank.DataList().front();
    row.Id = id;
    row.NextId = next;
    row.Condition = 1;
    return row;
}

Edits Series(std::vector<DocRace> races, std::vector<DocRaceRank> steps) {
    return {{"tbrace", Asset(races)}, {"tbracerank", Asset(steps)}};
}

using RaceStartTest = RaceFixture;

TEST_F(RaceStartTest, StartUpMakesNoSeriesCarAndASecondStartKeepsEverything) {
    EXPECT_EQ(SeriesCars(), 0);
    RaceComponent& races = Races();
    EXPECT_EQ(Keys(races.childDict), (std::vector<int32_t>{1}));
    // These 9 gems belong to the run and are not expected back: gemCount is 0 after the restart,
    // while the score added next is kept.
    RaceSystem::AddGem(*RaceComponentSystem::GetCurrent(races), 9);
    RankHelper::AddScoreAndUpdateRanks(Client(), 500);
    // Read after the score was added, since that can move the player, and copied because the
    // restart replaces the board.
    const int32_t place = RankHelper::GetPlayerRank(Client())->rank;
    const int64_t seriesId = races.Id;
    ASSERT_TRUE(Restart());
    EXPECT_EQ(SeriesCars(), 0);
    EXPECT_EQ(Races().Id, seriesId);
    EXPECT_EQ(RaceComponentSystem::GetCurrent(Races())->gemCount, 0);
    EXPECT_EQ(Board().childDict.size(), 50u);
    EXPECT_EQ(RankHelper::GetPlayerRank(Client())->score, 500);
    EXPECT_EQ(RankHelper::GetPlayerRank(Client())->rank, place);
    EXPECT_EQ(RankHelper::GetPlayerRank(Client())->curAddScore, 0) << "not saved";
    // The lookup by place is as large as the board itself, so no two rows share a place after
    // loading.
    EXPECT_EQ(Board().rankDict.size(), 50u);
}

TEST_F(RaceStartTest, ASavedRunningCoolDownResumesAfterTheChapters) {
    Race& race = *RaceComponentSystem::GetCurrent(Races());
    // A race that was not started gives no result, so without this Lose would set no cool-down.
    race.isStart = true;
    RaceSystem::Lose(race);
    const int64_t full = T().TbRaceConfig.NoviceCoolDown;
    ASSERT_EQ(Races().coolDownTimer->restTime, full);
    // Times are in milliseconds: five seconds take 5000 off restTime.
    Seconds(5);
    ASSERT_EQ(Races().coolDownTimer->restTime, full - 5000);
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(RaceComponentSystem::HasTimer(Races()));
    const int64_t resumed = Races().coolDownTimer->restTime;
    // An upper bound instead of an exact value leaves room for time that passes during the
    // restart. The tick check below therefore measures from the value found here.
    EXPECT_LE(resumed, full - 5000);
    Seconds(3);
    EXPECT_EQ(Races().coolDownTimer->restTime, resumed - 3000) << "it ticks again";
    // A smaller index means an earlier milestone, so the cool-downs resume before the window
    // closes.
    EXPECT_LT(game.MilestoneIndex("stage cool-downs resumed"), game.MilestoneIndex("window closed"));
}

// The counterpart of the running cool-down: no race was run before the restart, so the timer is
// saved idle. Loading must not set it going, but still reports its end once.
TEST_F(RaceStartTest, AnIdleSavedCoolDownFinishesAtStart) {
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(RaceComponentSystem::HasTimer(Races()));
    EXPECT_EQ(Count("cooldown"), 1) << "not all races are won, so the resume reports an idle cool-down";
}

TEST(RaceSaveTest, TheSavedFormsRoundTripByteForByte) {
    RaceGame g;
    ASSERT_TRUE(g.Start());
    // Tags and member counts are fixed as numbers because both are part of the saved form, and a
    // changed class could still pass its own round trip.
    const struct {
        const EntityType& type;
        int tag;
        int members;
    } classes[] = {{RankingComponent::StaticType(), 9062, 3}, {Rank::StaticType(), 9063, 8},
                   {RaceComponent::StaticType(), 9049, 4},    {Race::StaticType(), 9050, 5},
                   {RaceRankComponent::StaticType(), 9051, 6}, {RaceRank::StaticType(), 9052, 8}};
    for (const auto& c : classes) {
        const SaveClass* saved = EntityFormatter::ByType(c.type);
        ASSERT_NE(saved, nullptr) << c.type.Name;
        EXPECT_EQ(saved->Tag, c.tag) << c.type.Name;
        EXPECT_EQ(saved->MemberCount, c.members) << c.type.Name;
    }
    // The win, two seconds of cool-down and 700 points move saved values away from their defaults;
    // a member lost on the way would otherwise go unnoticed, as it would come back with the same
    // default.
    Race& race = *RaceComponentSystem::GetCurrent(g.Races());
    race.isStart = true;
    RaceSystem::Win(race);
    g.Seconds(2);
    RankHelper::AddScoreAndUpdateRanks(g.Client(), 700);
    const std::vector<uint8_t> series = PackHelper::Serialize(g.Races());
    ASSERT_GE(series.size(), 1u);
    // The leading byte repeats the member count listed for RaceComponent above.
    EXPECT_EQ(series[0], 4);
    Ref<RaceComponent> seriesBack = PackHelper::Deserialize<RaceComponent>(series);
    ASSERT_TRUE(seriesBack);
    EXPECT_EQ(PackHelper::Serialize(*seriesBack), series);
    seriesBack->Dispose();
    const std::vector<uint8_t> board = PackHelper::Serialize(g.Board());
    Ref<RankingComponent> boardBack = PackHelper::Deserialize<RankingComponent>(board);
    ASSERT_TRUE(boardBack);
    EXPECT_EQ(PackHelper::Serialize(*boardBack), board);
    boardBack->Dispose();
    const Rank& player = *RankHelper::GetPlayerRank(g.Client());
    // The whole row byte by byte: the count 8, a null member, configId 1, no children, the id,
    // rank, oldRank, the score of 700 and a closing 0. Reordering the members breaks this even
    // though the round trips would still pass.
    EXPECT_EQ(PackHelper::Serialize(player), ByteBuilder()
                                                 .Raw({8})
                                                 .Null()
                                                 .I32(1)
                                                 .Null()
                                                 .I64(player.Id)
                                                 .I32(player.rank)
                                                 .I32(player.oldRank)
                                                 .I32(700)
                                                 .I32(0)
                                                 .bytes);
}

TEST(RaceSaveTest, FewerMembersKeepTheirDefaults) {
    RaceGame g;
    ASSERT_TRUE(g.Start());
    // Five members reach as far as rank: null, configId 4, no children, id 9, rank 12. The later
    // oldRank and score are not in the bytes and stay 0.
    Ref<Rank> rank = PackHelper::Deserialize<Rank>(ByteBuilder().Raw({5}).Null().I32(4).Null().I64(9).I32(12).bytes);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->configId, 4);
    EXPECT_EQ(rank->rank, 12);
    EXPECT_EQ(rank->oldRank, 0);
    EXPECT_EQ(rank->score, 0);
    rank->Dispose();
    Ref<RaceRank> step = PackHelper::Deserialize<RaceRank>(ByteBuilder().Raw({2}).Null().I32(3).bytes);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->configId, 3);
    EXPECT_FALSE(step->isStarted);
    EXPECT_EQ(step->winCount, 0);
    step->Dispose();
    // Four of the five members of a Race, ending with the id, so isComplete keeps its default.
    Ref<Race> race = PackHelper::Deserialize<Race>(ByteBuilder().Raw({4}).Null().I32(2).Null().I64(5).bytes);
    ASSERT_TRUE(race);
    EXPECT_EQ(race->configId, 2);
    EXPECT_FALSE(race->isComplete);
    race->Dispose();
}

TEST(RaceLoadTest, ASeriesSavedOnOtherChainsIsMendedAtLoad) {
    // The save is made on the chain 1, 2, 3. Both data sets are declared ahead of the game, so
    // they are destroyed after it.
    const EditedData before(Series({RaceRow(1, 2), RaceRow(2, 3), RaceRow(3, 0)}, {StepRow(1, 2), StepRow(2, 3), StepRow(3, 0)}));
    // Race 2 and step 2 are gone, 4 joined the chains' ends.
    const EditedData after(Series({RaceRow(1, 3), RaceRow(3, 4), RaceRow(4, 0)}, {StepRow(1, 3), StepRow(3, 4), StepRow(4, 0)}));
    RaceGame g;
    // Set before Start, so that the first run already works on the edited chain and its save names
    // race 2 and step 2.
    g.game.dataFolder = before.Path();
    ASSERT_TRUE(g.Start());
    Race& first = *RaceComponentSystem::GetCurrent(g.Races());
    first.isStart = true;
    // One win makes race 2 and step 2 current, the very rows the second set of tables lacks, so
    // loading has to deal with a current id that leads nowhere.
    RaceSystem::Win(first);
    ASSERT_EQ(g.Races().currentStageConfigId, 2);
    ASSERT_EQ(RaceComponentSystem::GetRankComponent(g.Races())->currentRank, 2);
    // Leaves only the messages of the restart, so each warning can be counted exactly.
    g.game.Log().Clear();
    ASSERT_TRUE(g.RestartOn(after));
    RaceComponent& races = g.Races();
    EXPECT_EQ(Keys(races.childDict), (std::vector<int32_t>{1, 3, 4}));
    // The win of race 1 outlives the mending, even though race 1 becomes current again.
    EXPECT_EQ(Keys(races.completedChildDict), (std::vector<int32_t>{1}));
    EXPECT_EQ(races.currentStageConfigId, 1) << "the current race's row went: back to the chain's start";
    RaceRankComponent& ladder = *RaceComponentSystem::GetRankComponent(races);
    EXPECT_EQ(Keys(ladder.childDict), (std::vector<int32_t>{1, 3, 4}));
    // The ladder falls back in the same way: step 1 is current again although it stays completed.
    EXPECT_EQ(ladder.currentRank, 1);
    EXPECT_TRUE(RaceRankComponentSystem::Get(ladder, 1)->isCompleted);
    EXPECT_FALSE(RaceRankComponentSystem::Get(ladder, 4)->isStarted);
    EXPECT_EQ(g.game.Log().Count(Platform::LogLevel::Warning, "series race 2 of the save"), 1);
    EXPECT_EQ(g.game.Log().Count(Platform::LogLevel::Warning, "race rank 2 of the save"), 1);
    // Counts the child entities and not childDict, because a race missing from the dictionary
    // could still hang under the series and be saved again. The cast leaves out children of other
    // types.
    size_t children = 0;
    for (Entity* child : *races.ChildrenOrNull()) children += dynamic_cast<Race*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(children, 3u) << "the dropped race left the save";
    EXPECT_TRUE(races.coolDownTimer);
    EXPECT_EQ(g.SeriesCars(), 0);
}

TEST(RaceLoadTest, ABoardSavedOnAnotherTableIsMendedAtLoad) {
    std::vector<DocRank> rows = Shipped().TbRank.DataList();
    // Row 50 goes and row 51 joins, so the board still has 50 rows and its size alone would not
    // show the exchange.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const DocRank& r) { return r.Id == 50; }), rows.end());
    DocRank added = rows.back();
    added.Id = 51;
    // A place beyond the fifty in use, so the new row can't collide with one kept from the save.
    added.Rank = 60;
    added.Score = 77;
    rows.push_back(added);
    const EditedData after({{"tbrank", Asset(rows)}});
    RaceGame g;
    ASSERT_TRUE(g.Start());
    g.game.Log().Clear();
    ASSERT_TRUE(g.RestartOn(after));
    RankingComponent& board = g.Board();
    EXPECT_EQ(board.childDict.size(), 50u);
    EXPECT_FALSE(board.childDict.contains(50));
    ASSERT_TRUE(board.childDict.contains(51));
    const Rank& joined = **board.childDict.Find(51);
    EXPECT_EQ(joined.rank, 60);
    // A joining row starts with both places equal, so it shows no movement.
    EXPECT_EQ(joined.oldRank, 60);
    EXPECT_EQ(joined.score, 77);
    // The lookup by place leads to the same object as the one by id, not to a copy.
    EXPECT_EQ(board.rankDict.Find(60), &joined);
    EXPECT_EQ(board.rankDict.Find(49), nullptr) << "the dropped row's place is empty until the next race";
    EXPECT_EQ(g.game.Log().Count(Platform::LogLevel::Warning, "leaderboard row 50 of the save"), 1);
    // Adding 0 points leaves the scores alone but hands out the places anew. The gap at 49 closes,
    // and 50 rows fill the places up to 50.
    RankHelper::AddScoreAndUpdateRanks(g.Client(), 0);
    EXPECT_EQ(board.rankDict.size(), 50u);
    EXPECT_NE(board.rankDict.Find(50), nullptr);
}

} // namespace
