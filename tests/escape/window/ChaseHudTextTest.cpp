// What the chase windows write: tip distances and their warning, the speed gauge, the final note,
// the popup keys and the matching window's stars.
#include "escape/window/ESEscapeTip.h"
#include "escape/window/UICityEscape.h"
#include "escape/window/UIEscapeMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

TEST(ChaseHudText, TipDistancesInWholeMetresFromFiveAndTenthsBelow) {
    struct Case {
        float d;
        const char* text;
    };
    for (const Case& c : {Case{5, "5m"}, Case{4.96f, "5.0m"}, Case{12.9f, "12m"}, Case{4.7f, "4.7m"}, Case{0, "0.0m"}, Case{99.99f, "99m"}}) {
        std::string out;
        ESEscapeTipSystem::DistanceText(c.d, out);
        EXPECT_EQ(out, c.text) << c.d;
    }
}

// DistanceText has to write into the caller's string. A new string moved into it would change the
// data address.
TEST(ChaseHudText, TheTextKeepsItsRoomFrameAfterFrame) {
    std::string out;
    out.reserve(16);
    const char* before = out.data();
    for (float d : {30.f, 12.5f, 4.2f, 0.5f}) ESEscapeTipSystem::DistanceText(d, out);
    EXPECT_EQ(out.data(), before);
    EXPECT_EQ(out, "0.5m");
}

TEST(ChaseHudText, OnlyACarLevelOrAheadAndCloseShowsTheExclamation) {
    struct Case {
        bool ahead;
        float d;
        bool shown;
    };
    // The limit of 8 is inclusive, so 8 shows the mark and 8.01 does not. A car behind shows none
    // at either distance.
    for (const Case& c : {Case{true, 3, true}, Case{true, 8, true}, Case{true, 8.01f, false}, Case{false, 1, false}, Case{false, 8, false}})
        EXPECT_EQ(ESEscapeTipSystem::ShowsExclamation(c.ahead, c.d, 8), c.shown) << c.ahead << " " << c.d;
    EXPECT_FLOAT_EQ(ESEscapeTipSystem::Facing(true).x, 1);
    EXPECT_FLOAT_EQ(ESEscapeTipSystem::Facing(false).x, -1) << "mirrored for a car behind";
}

TEST(ChaseHudText, TheGaugeRoundsTiesToEven) {
    struct Case {
        float speed;
        const char* text;
    };
    // 2.5 and 3.5 are exact ties and go to the even neighbours 2 and 4. A speed of -0.2 must read
    // 0 without a minus sign.
    for (const Case& c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{2.49f, "2"}, Case{59.6f, "60"}, Case{-0.2f, "0"}}) {
        std::string out;
        UICityEscapeSystem::SpeedText(c.speed, out);
        EXPECT_EQ(out, c.text) << c.speed;
    }
}

TEST(ChaseHudText, TheFinalNoteAndThePopupKeys) {
    EXPECT_EQ(UICityEscapeSystem::FinalTipText(100), "100m");
    EXPECT_EQ(UICityEscapeSystem::FinalTipText(87.5f), "87.5m");
    EXPECT_STREQ(UICityEscapeSystem::ScoreTipKey(0), "城市逃脱界面/普通闪避");
    EXPECT_STREQ(UICityEscapeSystem::ScoreTipKey(5), "城市逃脱界面/连续闪避");
    EXPECT_STREQ(UICityEscapeSystem::ScoreTipKey(9), "城市逃脱界面/碰撞");
    // Scores outside the known keys, on either side, give an empty string and not null.
    EXPECT_STREQ(UICityEscapeSystem::ScoreTipKey(10), "");
    EXPECT_STREQ(UICityEscapeSystem::ScoreTipKey(-1), "");
}

TEST(ChaseHudText, StarsFillGroupsOfFive) {
    // Lit stars per shown group.
    auto lit = [](int level) {
        std::vector<int> groups;
        for (int g = 0; g < UIEscapeMatchSystem::ShownStarGroups(level); ++g) {
            int n = 0;
            for (int s = 0; s < UIEscapeMatchSystem::StarsPerGroup; ++s) n += UIEscapeMatchSystem::StarLit(level, g, s) ? 1 : 0;
            groups.push_back(n);
        }
        return groups;
    };
    // Level 0 shows no group. Level 7 opens a second group with two lit, and level 10 fills two
    // without opening a third.
    EXPECT_EQ(lit(0), std::vector<int>{});
    EXPECT_EQ(lit(5), std::vector<int>{5});
    EXPECT_EQ(lit(7), (std::vector<int>{5, 2}));
    EXPECT_EQ(lit(10), (std::vector<int>{5, 5}));
}

} // namespace
