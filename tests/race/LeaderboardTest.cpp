// The player's leaderboard: re-ranking, the rows the window shows, the chest steps, and the
// board against bad tables.
#include "RaceTestSupport.h"

#include "core/RandomGenerator.h"
#include "platform/Log.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace RaceTest;

namespace {


// Builds small rank tables and stage configs, swaps them in for the shipped ones and checks how
// the leaderboard moves, what it shows and when its chest opens. Row and Config make the table
// data, UseTables installs it, and NewBoard then creates a board from it. That order matters,
// since a board copies places and scores from the rank rows when it is made. Order and Of read the
// result by place and by id. Id 1 is the player, and the others are rivals with random gains.
DocRank Row(int32_t id, int32_t place, int32_t score) {
    DocRank row;
    row.Id = id;
    row.Name = "Rank/Name/" + std::to_string(id);
    row.Rank = place;
    row.Score = score;
    row.UnitId = 211;
    return row;
}

// Starts from the shipped row and replaces only the score gains, the first rank and the chest
// step, so all other settings stay valid.
DocStageConfig Config(std::vector<int32_t> gains, int32_t firstRank = 50, int32_t step = 10) {
    DocStageConfig config = Shipped().TbStageConfig;
    config.RandomAddScoreList = std::move(gains);
    config.FirstRank = firstRank;
    config.RankUpNeedCount = step;
    return config;
}

// Ids in place order.
std::vector<int32_t> Order(const RankingComponent& board) {
    // Walks the places from 1 upwards. A place nobody holds gives 0, so a gap shows up in the
    // comparison instead of crashing the test.
    std::vector<int32_t> ids;
    for (int32_t place = 1; place <= static_cast<int32_t>(board.rankDict.size()); ++place)
        ids.push_back(board.rankDict.Find(place) == nullptr ? 0 : board.rankDict.Find(place)->configId);
    return ids;
}

// The id must be on the board, as the lookup's result is dereferenced without a check.
Rank& Of(RankingComponent& board, int32_t id) { return **board.childDict.Find(id); }

using LeaderboardTest = RaceFixture;

TEST_F(LeaderboardTest, AFreshBoardHoldsTheTableInFileOrderAtItsPlaces) {
    RankingComponent& board = Board();
    ASSERT_EQ(board.childDict.size(), 50u);
    ASSERT_EQ(board.rankDict.size(), 50u);
    int32_t id = 1;
    for (auto& [key, rank] : board.childDict) {
        // The board is walked in insertion order, so this also proves that the rows came in as the
        // file lists them.
        EXPECT_EQ(key, id++);
        const DocRank& row = rank->DocData();
        EXPECT_EQ(rank->rank, row.Rank);
        EXPECT_EQ(rank->oldRank, row.Rank);
        EXPECT_EQ(rank->score, row.Score);
        // Both dictionaries must lead to the same object, not to equal copies, or a re-ranking
        // would change only one of them.
        EXPECT_EQ(board.rankDict.Find(row.Rank), rank.get());
    }
    Rank* player = RankHelper::GetPlayerRank(Client());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(RankSystem::IsPlayer(*player));
    EXPECT_EQ(player->rank, 50);
    EXPECT_EQ(player->score, 0);
    EXPECT_EQ(Of(board, 2).score, 6000);
    EXPECT_EQ(Of(board, 50).score, 240);
}

// One re-ranking from a given table. The gains are the lowest and highest amount a rival may draw,
// and two equal numbers remove the chance from the result.
struct RerankCase {
    const char* name;
    std::vector<DocRank> rows; // row 1 is the player's
    std::vector<int32_t> gains;
    int32_t playerAddScore;
    std::vector<int32_t> order;  // ids by place afterwards
    std::vector<int32_t> scores; // by id, from 1
};

// A worked case: with gains of [10, 10] and a race score of 0 the player stays at 50 while row 2
// goes from 45 to 55, so the order becomes 2, 1, 3. On equal scores the lower id wins, which puts
// the player ahead of any rival on the same score.
TEST_F(LeaderboardTest, ReRankingSortsByScoreThenByLowerId) {
    const std::vector<RerankCase> cases = {
        {"equal scores: the lower id first", {Row(1, 3, 0), Row(2, 1, 100), Row(3, 2, 100)}, {0, 0}, 100, {1, 2, 3}, {100, 100, 100}},
        {"[5, 5]: every rival gains exactly 5", {Row(1, 3, 0), Row(2, 1, 20), Row(3, 2, 10)}, {5, 5}, 30, {1, 2, 3}, {30, 25, 15}},
        {"a race score of 0: the player falls", {Row(1, 1, 50), Row(2, 2, 45), Row(3, 3, 0)}, {10, 10}, 0, {2, 1, 3}, {50, 55, 10}},
        {"the first re-ranking ignores table places", {Row(1, 1, 0), Row(2, 2, 10), Row(3, 3, 900)}, {0, 0}, 0, {3, 2, 1}, {0, 10, 900}},
    };
    for (const RerankCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseTables({{"tbrank", Asset(c.rows)}, {"tbstageconfig", Asset(Config(c.gains))}});
        RankingComponent& board = NewBoard();
        // The places are noted before the re-ranking because each row must carry its former place
        // in oldRank afterwards.
        std::vector<int32_t> before;
        for (auto& [id, rank] : board.childDict) before.push_back(rank->rank);
        RankHelper::AddScoreAndUpdateRanks(Client(), c.playerAddScore);
        EXPECT_EQ(Order(board), c.order);
        std::vector<int32_t> scores;
        size_t i = 0;
        for (auto& [id, rank] : board.childDict) {
            scores.push_back(rank->score);
            EXPECT_EQ(rank->oldRank, before[i++]) << "row " << id;
            // Ids start at 1 and the vector at 0, hence the shift. The last gain must equal the
            // score's distance from its table value.
            EXPECT_EQ(rank->curAddScore, rank->score - c.rows[static_cast<size_t>(id - 1)].Score) << "row " << id;
        }
        EXPECT_EQ(scores, c.scores);
    }
}

// With 199 rivals drawing from eleven values, a missing 0 or 10 would point to a wrong bound. The
// fixed seed keeps the outcome the same on every run.
TEST_F(LeaderboardTest, GainsFromZeroToTenReachBothEnds) {
    std::vector<DocRank> rows{Row(1, 1, 0)};
    for (int32_t id = 2; id <= 200; ++id) rows.push_back(Row(id, id, 0));
    UseTables({{"tbrank", Asset(rows)}, {"tbstageconfig", Asset(Config({0, 10}))}});
    RankingComponent& board = NewBoard();
    RandomGenerator::SetSeed(54);
    RankHelper::AddScoreAndUpdateRanks(Client(), 0);
    std::vector<int32_t> seen(11, 0);
    for (auto& [id, rank] : board.childDict) {
        // The player's gain is the 0 passed in above, not a draw, and would fill the zero slot by
        // itself.
        if (id == 1) continue;
        ASSERT_GE(rank->curAddScore, 0);
        ASSERT_LE(rank->curAddScore, 10);
        ++seen[static_cast<size_t>(rank->curAddScore)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[10], 0) << "the maximum is inclusive";
}

// Pins the exact result of five races on the shipped tables. Any change to the random generator,
// the order of the draws or the table scores will move these numbers.
TEST_F(LeaderboardTest, TheShippedBoardAfterFiveSeededRaces) {
    RandomGenerator::SetSeed(2026);
    for (int32_t score : {300, 0, 450, 1200, 800}) RankHelper::AddScoreAndUpdateRanks(Client(), score);
    RankingComponent& board = Board();
    std::vector<std::string> top;
    for (int32_t place : {1, 2, 3, 48, 49, 50}) {
        const Rank* rank = board.rankDict.Find(place);
        top.push_back(std::to_string(rank->configId) + ":" + std::to_string(rank->score));
    }
    const Rank& player = *RankHelper::GetPlayerRank(Client());
    EXPECT_EQ(top, (std::vector<std::string>{"2:6350", "3:6280", "5:6077", "48:836", "49:745", "50:624"}));
    // 300 + 0 + 450 + 1200 + 800 = 2750. The former place and the last gain below belong to the
    // fifth race alone.
    EXPECT_EQ(player.score, 2750);
    EXPECT_EQ(player.rank, 32);
    EXPECT_EQ(player.oldRank, 37);
    EXPECT_EQ(player.curAddScore, 800);
}

// The player's place now and before the race, and the places whose rows the window must list, in
// order.
struct ShowCase {
    const char* name;
    int32_t rank, oldRank;
    std::vector<int32_t> places;
};

// Appends the places from one end to the other, both included, after those already in the head.
std::vector<int32_t> Range(int32_t from, int32_t to, std::vector<int32_t> head = {}) {
    for (int32_t p = from; p <= to; ++p) head.push_back(p);
    return head;
}

// Places 1 to 8 are shown while the player is among them. Otherwise the top three come first, then
// a stretch from two above the player to two below or to the old place, whichever is lower. A
// climb from 30 to 20 gives 18 to 30. At place 50 nothing lies below, so the stretch starts at 46
// to keep five rows.
TEST_F(LeaderboardTest, ShownRowsFollowThePlayersPlaceAndClimb) {
    const std::vector<ShowCase> cases = {
        {"in the top eight", 5, 5, Range(1, 8)},
        {"r 9, no climb", 9, 9, Range(7, 11, {1, 2, 3})},
        {"a climb of ten", 20, 30, Range(18, 30, {1, 2, 3})},
        {"a climb of one", 20, 21, Range(18, 22, {1, 2, 3})},
        {"the foot of the board", 50, 50, Range(46, 50, {1, 2, 3})},
        {"just above the top eight's window", 10, 10, Range(8, 12, {1, 2, 3})},
    };
    RankingComponent& board = Board();
    Rank& player = *RankHelper::GetPlayerRank(Client());
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the player's own fields are set, and the place dictionary stays as the table filled
        // it. The expected ids are read from that same dictionary, so the two agree.
        player.rank = c.rank;
        player.oldRank = c.oldRank;
        auto shown = RankHelper::GetShowRanks(Client());
        std::vector<int32_t> ids;
        for (const Ref<Rank>& rank : *shown) ids.push_back(rank->configId);
        std::vector<int32_t> expected;
        for (int32_t place : c.places) expected.push_back(board.rankDict.Find(place)->configId);
        EXPECT_EQ(ids, expected);
    }
}

// Five rows must come back as five, in place order, without reaching for places 6 to 8. The
// player's row has id 1 but place 5, so it ends the list.
TEST_F(LeaderboardTest, ABoardShorterThanEightShowsWhatItHas) {
    UseTables({{"tbrank", Asset(std::vector<DocRank>{Row(1, 5, 0), Row(2, 1, 50), Row(3, 2, 40), Row(4, 3, 30), Row(5, 4, 20)})}});
    NewBoard();
    auto shown = RankHelper::GetShowRanks(Client());
    std::vector<int32_t> ids;
    for (const Ref<Rank>& rank : *shown) ids.push_back(rank->configId);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4, 5, 1}));
}

// The chest settings, the claims already made and the player's place, followed by what the chest
// must report.
struct ChestCase {
    const char* name;
    int32_t firstRank, step, claimed, place;
    float progress;
    bool canOpen;
    int32_t curNeed;
};

// With a first rank of 50 and a step of 10 the first chest needs place 40, and place 45 is (50 -
// 45) / 10 = 0.5 of the way. A claim moves the stretch on to 40 down to 30, which puts progress
// back to 0. From 20, two claims would ask for place -10, which reads as 0 and cannot be opened. A
// step of 0 must not end in a division.
TEST_F(LeaderboardTest, ChestStepsCountFromTheFirstRank) {
    const std::vector<ChestCase> cases = {
        {"half way", 50, 10, 0, 45, 0.5f, false, 40},
        {"the chest place", 50, 10, 0, 40, 1.0f, true, 40},
        {"after the claim", 50, 10, 1, 40, 0.0f, false, 30},
        {"below the step", 50, 10, 0, 50, 0.0f, false, 40},
        {"two claims from 20: no chest left", 20, 10, 2, 1, 0.0f, false, 0},
        {"a step of 0 reads as no progress", 50, 0, 0, 10, 0.0f, true, 50},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No new board is made here: the chest figures follow the config that is installed when
        // they are asked for.
        UseTables({{"tbstageconfig", Asset(Config({20, 120}, c.firstRank, c.step))}});
        Rank& player = *RankHelper::GetPlayerRank(Client());
        // The same player serves all cases, so the claims of the previous one have to be cleared.
        player.getRewardCount = 0;
        for (int i = 0; i < c.claimed; ++i) RankSystem::ClaimReward(player);
        EXPECT_EQ(player.getRewardCount, c.claimed);
        player.rank = c.place;
        player.oldRank = c.place;
        EXPECT_FLOAT_EQ(RankSystem::GetProgress(player), c.progress);
        EXPECT_FLOAT_EQ(RankSystem::GetOldProgress(player), c.progress);
        EXPECT_EQ(RankSystem::CanOpenBox(player), c.canOpen);
        EXPECT_EQ(RankSystem::GetCurNeedRank(player), c.curNeed);
        EXPECT_EQ(RankSystem::RewardCount(player), 20);
    }
}

// Sums that pass the largest int stay at it instead of wrapping to a negative score, which would
// drop the leader to the bottom.
TEST_F(LeaderboardTest, ScoresSaturateAtTheIntMaximum) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    UseTables({{"tbrank", Asset(std::vector<DocRank>{Row(1, 2, max - 10), Row(2, 1, max - 5)})},
               {"tbstageconfig", Asset(Config({1000, 1000}))}});
    RankingComponent& board = NewBoard();
    RankHelper::AddScoreAndUpdateRanks(Client(), max);
    EXPECT_EQ(Of(board, 1).score, max);
    EXPECT_EQ(Of(board, 2).score, max);
    EXPECT_EQ(Order(board), (std::vector<int32_t>{1, 2})) << "a tie at the maximum: the lower id first";
    Rank& rank = Of(board, 2);
    RankSystem::AddScore(rank, -5);
    // The lower end is reached by plain addition: 2147483642 - 2147483648 = -6. Negative scores
    // are therefore not raised to 0.
    RankSystem::AddScore(rank, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(rank.score, -6);
}

// The lists have a top at the int maximum, reversed bounds, a negative bound and a missing second
// entry. The bounds must be refused before anyone's score changes, so the player still has 0 and
// row 2 its table score.
TEST_F(LeaderboardTest, GainBoundsOutsideTheDrawableRangeAreRefusedAndMoveNothing) {
    const std::vector<std::vector<int32_t>> lists = {{0, std::numeric_limits<int32_t>::max()}, {10, 5}, {-1, 5}, {5}};
    for (const auto& list : lists) {
        SCOPED_TRACE(::testing::PrintToString(list));
        UseTables({{"tbstageconfig", Asset(Config(list))}});
        RankingComponent& board = NewBoard();
        EXPECT_THROW(RankHelper::AddScoreAndUpdateRanks(Client(), 100), std::invalid_argument);
        EXPECT_EQ(RankHelper::GetPlayerRank(Client())->score, 0);
        EXPECT_EQ(Of(board, 2).score, 6000);
    }
}

// The rivals still gain 5 each, to 15 and 25, and are ranked without the player. The missing row
// is logged once, the player lookup gives null, and the window shows the two rows there are.
TEST_F(LeaderboardTest, ABoardWithoutThePlayersRowMovesTheRivalsAndLogs) {
    UseTables({{"tbrank", Asset(std::vector<DocRank>{Row(2, 1, 10), Row(3, 2, 20)})}, {"tbstageconfig", Asset(Config({5, 5}))}});
    RankingComponent& board = NewBoard();
    game.Log().Clear();
    RankHelper::AddScoreAndUpdateRanks(Client(), 100);
    EXPECT_EQ(Order(board), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(Of(board, 2).score, 15);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "no row 1 for the player"), 1);
    EXPECT_EQ(RankHelper::GetPlayerRank(Client()), nullptr);
    EXPECT_EQ(RankHelper::GetShowRanks(Client())->size(), 2u);
}

TEST_F(LeaderboardTest, ARowLookupForAMissingIdThrowsTheTablesError) {
    Rank& rank = Of(Board(), 50);
    // An id that no table row has makes the lookup fail. The error must name both the table and
    // the id, so a bad row can be found from the message alone.
    rank.configId = 9999;
    try {
        (void)rank.DocData();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("TbRank"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("9999"), std::string::npos) << e.what();
    }
    rank.configId = 50;
}

} // namespace

#include "support/AllocationCounter.h"

namespace {

// The first race and the first window may allocate while their storage grows, so both run before
// counting begins. After that a race must get by with the storage it has.
TEST_F(LeaderboardTest, ARaceAfterTheFirstAllocatesNothing) {
    RankHelper::AddScoreAndUpdateRanks(Client(), 100);
    (void)RankHelper::GetShowRanks(Client());
    RankingComponent& board = Board();
    TestSupport::AllocationCounter counter;
    // Called on the board directly at first, so that an allocation in the helper's search for the
    // board would show up separately further down.
    RankingComponentSystem::AddScoreAndUpdateRanks(board, 100);
    EXPECT_EQ(counter.Count(), 0u) << "the re-ranking";
    counter.Reset();
    {
        // The inner scope releases the list before the count is read, so handing it back is
        // measured too.
        auto shown = RankHelper::GetShowRanks(Client());
        EXPECT_EQ(shown->size(), 8u);
    }
    EXPECT_EQ(counter.Count(), 0u) << "the rows shown";
    counter.Reset();
    RankHelper::AddScoreAndUpdateRanks(Client(), 100);
    EXPECT_EQ(counter.Count(), 0u) << "the helper's lookup";
    // A climb of forty places lists far more rows than the first race did.
    Rank& player = *RankHelper::GetPlayerRank(Client());
    player.rank = 10;
    player.oldRank = 50;
    counter.Reset();
    {
        auto shown = RankHelper::GetShowRanks(Client());
        // From two above place 10 down to the old place 50 makes 43 rows, and the top three bring
        // it to 46.
        EXPECT_EQ(shown->size(), 46u);
    }
    EXPECT_EQ(counter.Count(), 0u) << "the rows of a long climb";
}

} // namespace
