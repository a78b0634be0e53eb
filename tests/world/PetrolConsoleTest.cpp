// The console's petrol command on a running game.
#include "core/ClientSceneManagerComponent.h"
#include "support/HeadlessGame.h"
#include "world/PetrolComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

class PetrolConsoleTest : public ::testing::Test {
protected:
    // Searches the whole output since the start, so a fragment has to be specific to the command
    // being checked.
    bool Printed(std::string_view fragment) const {
        for (const std::string& line : game.ConsoleOutput())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The line is only queued by Enqueue; the frame that follows carries it out.
    void Run(const char* line) {
        game.Console().Enqueue(line, true);
        game.RunFrames(1);
    }
    static PetrolComponent& Petrol() { return *PetrolComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1)); }
    TestSupport::HeadlessGame game;
};

TEST_F(PetrolConsoleTest, SetGasSetsThePetrolTextThatIsNoNumberTheMost) {
    ASSERT_TRUE(game.Boot());
    Run("SetGas 12");
    EXPECT_EQ(Petrol().count, 12);
    EXPECT_TRUE(Printed("petrol: 12/5"));
    for (const char* line : {"SetGas abc", "SetGas"}) {
        // A known count goes in first, so that the largest value cannot be left over from the line
        // before.
        Run("SetGas 1");
        Run(line);
        EXPECT_EQ(Petrol().count, 2147483647) << line;
    }
    EXPECT_TRUE(Printed("\"abc\" is not a whole number; petrol: 2147483647/5"));
    // Both are whole numbers, but -3 is below the range and 2147483648 is one above the largest
    // count, so the 4 has to stay.
    for (const char* line : {"SetGas -3", "SetGas 2147483648"}) {
        Run("SetGas 4");
        Run(line);
        EXPECT_EQ(Petrol().count, 4) << line;
        // Skips the seven characters of the command and its space, leaving the argument.
        EXPECT_TRUE(Printed(std::string("\"") + (line + 7) + "\" is not a petrol count from 0 to 2147483647")) << line;
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
