// The venue card: it ends every cool-down when it starts, a second card lengthens it, races under
// it leave no cool-down, and it publishes its end. Cards come as rewards of whole minutes.
#include "StagesTestSupport.h"

#include "blocks/rewards/RewardHelper.h"
#include "platform/Log.h"
#include "tables/Tables.h"

using namespace Quarvel;
using namespace StagesTest;

namespace {

DocReward Card(int32_t minutes) {
    DocReward row;
    row.Id = 1;
    row.Type = ERewardType::VenueCard;
    row.Count = minutes;
    return row;
}

using VenueCardTest = StagesFixture;

TEST_F(VenueCardTest, TheFirstCardEndsEveryCoolDownASecondLengthensItAndExpiryStopsIt) {
    WinRace(SubOf(1));
    StageSystem::StartCoolDown(StageOf(5));
    ASSERT_TRUE(StageSystem::HasTimer(StageOf(1)));
    Trace().clear();

    // 2 x 1.9 is 3.8 minutes: whole minutes first.
    EXPECT_TRUE(RewardHelper::GetReward(Current(), Card(2), 1.9f));
    std::vector<std::string> expected(8, "cooldown");
    expected.push_back("card start");
    EXPECT_EQ(Trace(), expected) << "one finish per stage of every chapter, then the start";
    EXPECT_TRUE(ChapterComponentSystem::HasVenueCard(Chapters()));
    EXPECT_EQ(Chapters().venueCardTimer->restTime, 180000);
    for (int id : {1, 5}) EXPECT_FALSE(StageSystem::HasTimer(StageOf(id))) << id;

    Seconds(10);
    Trace().clear();
    EXPECT_TRUE(RewardHelper::GetReward(Current(), Card(2), 1.0f));
    EXPECT_EQ(Chapters().venueCardTimer->restTime, 170000 + 120000);
    EXPECT_TRUE(Trace().empty()) << "a second card only lengthens the first";

    // Races under the card leave no cool-down behind.
    WinRace(SubOf(2));
    LoseRace(SubOf(3));
    EXPECT_FALSE(StageSystem::HasTimer(StageOf(1)));
    EXPECT_EQ(StageOf(1).currentSubStageId, 3);

    // A card of no whole minute is refused and reported unpaid.
    Platform::LogCapture log;
    EXPECT_FALSE(RewardHelper::GetReward(Current(), Card(0), 1.0f));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "the venue-card timer took nothing"), 1);
    EXPECT_FALSE(ChapterComponentSystem::StartAction(Chapters(), 0));
    EXPECT_EQ(Chapters().venueCardTimer->restTime, 290000);

    Trace().clear();
    Seconds(289);
    EXPECT_TRUE(ChapterComponentSystem::HasVenueCard(Chapters()));
    EXPECT_EQ(Count("card stop"), 0);
    Seconds(1);
    EXPECT_FALSE(ChapterComponentSystem::HasVenueCard(Chapters()));
    EXPECT_EQ(Count("card stop"), 1);
    EXPECT_EQ(Chapters().venueCardTimer->restTime, 0);
    // The card is over: the next race cools down again.
    WinRace(SubOf(3));
    EXPECT_TRUE(StageSystem::HasTimer(StageOf(2))) << "stage 1 completed, so the next one cools down";
}

TEST_F(VenueCardTest, ACardOfNoTimeStartsNothing) {
    Trace().clear();
    EXPECT_FALSE(ChapterComponentSystem::StartAction(Chapters(), 0));
    EXPECT_FALSE(ChapterComponentSystem::StartAction(Chapters(), -5000));
    EXPECT_FALSE(ChapterComponentSystem::HasVenueCard(Chapters()));
    EXPECT_TRUE(Trace().empty());
}

} // namespace
