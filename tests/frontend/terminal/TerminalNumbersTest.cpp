// The terminal's control numbers over a session: what keeps a number, what takes a new one, and
// that a number never passes to another control.
#include "frontend/terminal/TerminalNumbers.h"

#include <gtest/gtest.h>

#include <set>

using namespace Quarvel;

namespace {

// One screen: the numbers the controls taken on it got.
struct Screen {
    explicit Screen(TerminalNumbers& n) : numbers(n) {}
    TerminalNumbers& numbers;
    std::set<int> shown;
    int Take(int64_t spot, int64_t node, const std::string& words) { return numbers.Take(spot, node, words, words, shown); }
};

TEST(TerminalNumbersTest, AControlKeepsItsNumberThroughChangingFiguresAndFacesThatTakeTurns) {
    TerminalNumbers numbers;
    Screen first{numbers};
    EXPECT_EQ(first.Take(10, 10, "draw a part: $ 20"), 1);
    EXPECT_EQ(first.Take(20, 21, "raise income: $ 40"), 2);
    Screen second{numbers};
    EXPECT_EQ(second.Take(20, 22, "raise income: $ 120"), 2) << "the grey face on the pay face's spot";
    EXPECT_EQ(second.Take(10, 10, "draw a part: $ 21"), 1) << "a price is no new control";
    EXPECT_EQ(second.Take(30, 30, "Equip"), 3);
    Screen third{numbers};
    EXPECT_EQ(third.Take(30, 30, "Remove"), 4) << "other words, another control";
    EXPECT_EQ(numbers.LastLine(3), "Equip");
    EXPECT_EQ(numbers.LastLine(9), "") << "never given";
    Screen fourth{numbers};
    EXPECT_EQ(fourth.Take(30, 30, "Equip"), 3) << "back again, with its number";
}

TEST(TerminalNumbersTest, TwoAlikeOnOneSpotKeepTwoNumbersWhenOneGoes) {
    TerminalNumbers numbers;
    Screen both{numbers};
    EXPECT_EQ(both.Take(5, 51, "Claim"), 1);
    EXPECT_EQ(both.Take(5, 52, "Claim"), 2);
    Screen second{numbers};
    EXPECT_EQ(second.Take(5, 52, "Claim"), 2) << "the first went: its number does not pass on";
    Screen first{numbers};
    EXPECT_EQ(first.Take(5, 51, "Claim"), 1);
}

} // namespace
