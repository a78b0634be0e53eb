/*
 * Checks the per-player statistics flags and id sets of GameStatsComponent through its system
 * functions. Flags live in boolDict, and SetBool leaves an existing entry alone, so after a bare
 * TryAddBool the flag has to be removed with ResetBool before it can become true. Ids live in
 * existDict as one set for each stats type, so an id stored for one type does not show up under
 * another. The last test packs the component to bytes and reads both stores back from a new
 * object.
 */
#include "../BlocksTestSupport.h"
#include "blocks/values/GameStatsComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

using G = GameStatsComponentSystem;

class GameStatsTest : public BlocksTest::BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        stats = NewPlayer().AddComponent<GameStatsComponent>();
    }
    GameStatsComponent* stats = nullptr;
};

TEST_F(GameStatsTest, FlagsAreAddedOnceAndOnlySetWhenNew) {
    EXPECT_FALSE(G::GetBool(*stats, GameStatsType::HasEnterRace));
    G::SetBool(*stats, GameStatsType::HasEnterRace);
    EXPECT_TRUE(G::GetBool(*stats, GameStatsType::HasEnterRace));
    G::SetBool(*stats, GameStatsType::HasEnterRace);
    EXPECT_EQ(stats->boolDict.size(), 1u);

    // An entry added by TryAddBool alone stays false: SetBool only sets entries it adds.
    EXPECT_TRUE(G::TryAddBool(*stats, GameStatsType::HasRate));
    // The return value tells whether the entry was added, so a second call for the same flag gives
    // false.
    EXPECT_FALSE(G::TryAddBool(*stats, GameStatsType::HasRate));
    G::SetBool(*stats, GameStatsType::HasRate);
    EXPECT_FALSE(G::GetBool(*stats, GameStatsType::HasRate));
    ASSERT_NE(stats->boolDict.Find(1), nullptr);

    G::ResetBool(*stats, GameStatsType::HasRate);
    // Key 1 is HasRate's numeric value: the entry found under it above is gone after the reset.
    EXPECT_EQ(stats->boolDict.Find(1), nullptr);
    G::SetBool(*stats, GameStatsType::HasRate);
    EXPECT_TRUE(G::GetBool(*stats, GameStatsType::HasRate));
}

TEST_F(GameStatsTest, IdSetsPerType) {
    EXPECT_FALSE(G::GetExist(*stats, GameStatsType::HasGotItem, 1101));
    G::SetExist(*stats, GameStatsType::HasGotItem, 1101);
    G::SetExist(*stats, GameStatsType::HasGotItem, 1101);
    G::SetExist(*stats, GameStatsType::HasGotItem, 1102);
    EXPECT_TRUE(G::GetExist(*stats, GameStatsType::HasGotItem, 1101));
    EXPECT_FALSE(G::GetExist(*stats, GameStatsType::HasGotItem, 1103));
    EXPECT_FALSE(G::GetExist(*stats, GameStatsType::HasEquipWeapon, 1101));
    // Three writes leave two ids, because 1101 was stored twice in the same set.
    EXPECT_EQ(stats->existDict[static_cast<int32_t>(GameStatsType::HasGotItem)].size(), 2u);
}

TEST_F(GameStatsTest, FlagsAndIdsSurviveSaveAndLoad) {
    G::SetBool(*stats, GameStatsType::HasGear);
    G::SetExist(*stats, GameStatsType::HasGotItem, 7);
    Ref<GameStatsComponent> back = PackHelper::Deserialize<GameStatsComponent>(PackHelper::Serialize(*stats));
    ASSERT_TRUE(back);
    EXPECT_TRUE(G::GetBool(*back, GameStatsType::HasGear));
    EXPECT_FALSE(G::GetBool(*back, GameStatsType::HasSlew));
    EXPECT_TRUE(G::GetExist(*back, GameStatsType::HasGotItem, 7));
}

} // namespace
