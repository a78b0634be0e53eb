// --seed: the game's random draws repeat from the given seed, over the environment's.
#include "app/Boot.h"
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Every call moves the generator on, so two calls agree only if the seed was set again between
// them; with eight values a match by chance is very unlikely.
std::vector<int> Draws() {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(Quarvel::RandomGenerator::RandomNumber(0, 1000));
    return out;
}

// Checks the edges of the range: 4294967295 (2^32 - 1) is accepted, and 4294967296 must be refused
// rather than wrap round to 0.
TEST(SeedFlag, ASeedIsAWholeNumberOfThirtyTwoBits) {
    struct Case {
        const char* value;
        bool ok;
    };
    const Case cases[] = {{"0", true}, {"12345", true}, {"4294967295", true}, {"4294967296", false},
                          {"-1", false}, {"12x", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* argv[] = {"vorlane", "--seed", c.value};
        Vorlane::BootOptions options;
        // The capture starts before the parse, so the message for a refused value can be checked
        // along with its status.
        testing::internal::CaptureStderr();
        const auto status = Vorlane::ParseFlags(3, argv, options);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.ok) {
            EXPECT_EQ(status, std::nullopt);
            ASSERT_TRUE(options.seed.has_value());
            // The text is read as 64 bits and then narrowed; accepted values fit in 32, so the
            // cast loses nothing.
            EXPECT_EQ(*options.seed, static_cast<uint32_t>(std::strtoull(c.value, nullptr, 10)));
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_NE(err.find("--seed needs a whole number"), std::string::npos) << err;
        }
    }
    // The flag as the last argument, with no value after it.
    const char* bare[] = {"vorlane", "--seed"};
    Vorlane::BootOptions options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vorlane::ParseFlags(2, bare, options), 2);
    // Ends the capture, which would otherwise stay open; the text itself isn't checked.
    testing::internal::GetCapturedStderr();
}

TEST(SeedFlag, TheSeedMakesTheDrawsRepeatWhateverTheEnvironmentSays) {
    ::setenv(Quarvel::RandomGenerator::SeedVariable, "777", 1);
    const char* argv[] = {"vorlane", "--seed", "31337"};
    Vorlane::BootOptions options;
    ASSERT_EQ(Vorlane::ParseFlags(3, argv, options), std::nullopt);
    Vorlane::ApplySeed(options);
    EXPECT_EQ(Quarvel::RandomGenerator::Seed(), 31337u);
    const std::vector<int> first = Draws();
    // Applying the same options again restarts the sequence; without this the next draws would
    // carry on from the ninth.
    Vorlane::ApplySeed(options);
    EXPECT_EQ(Draws(), first);
    // A seed that differs from the option's, so the last check can tell "left alone" from "set
    // again".
    Quarvel::RandomGenerator::SetSeed(31338);
    EXPECT_NE(Draws(), first);
    // Without the flag the generator is left as it is.
    Vorlane::ApplySeed(Vorlane::BootOptions{});
    EXPECT_EQ(Quarvel::RandomGenerator::Seed(), 31338u);
    ::unsetenv(Quarvel::RandomGenerator::SeedVariable);
}

} // namespace
