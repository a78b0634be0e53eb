// The world's income pop-ups fly several at a time; the screen lists a run of them once.

#include "frontend/terminal/TerminalScreen.h"

#include <gtest/gtest.h>

namespace {

using Quarvel::TerminalScreen;

TEST(TerminalRepeatsTest, ARunOfIdenticalLinesReadsAsOneWithItsCount) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"  +$2\n", "  +$2\n"},
        {"  +$2\n  +$2\n  +$2\n  +$2\n  income 4/s\n", "  +$2 (x4)\n  income 4/s\n"},
        {"  +$2\n  +$3\n  +$2\n", "  +$2\n  +$3\n  +$2\n"}, // only neighbours count
        {"  +$2\n  +$2\n  16) drop: car\n  17) speed up\n", "  +$2 (x2)\n  16) drop: car\n  17) speed up\n"},
        {"  a\n  a", "  a (x2)\n"}, // a last line without its end still counts
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalScreen::CountRepeats(c.in), c.out) << c.in;
}

} // namespace
