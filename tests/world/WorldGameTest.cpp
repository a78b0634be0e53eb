// The idle world in the booted game: it pays from start-up, its console commands, and its saved
// classes in the save file.
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "platform/FileStore.h"
#include "support/HeadlessGame.h"
#include "world/IdleInComeComponent.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// These accessors look the object up again on each call and dereference it unchecked, so they can
// be used only after game.Boot() has succeeded.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
WorldComponent& Worlds() { return *WorldComponentSystem::Of(*CurrentScenesComponentSystem::CurrentScene(Client())); }
IdleInComeComponent& InCome() { return *WorldComponentSystem::GetInCome(Worlds()); }
PetrolComponent& MyPetrol() { return *PetrolComponentSystem::GetMy(Client()); }

class WorldGameTest : public ::testing::Test {
protected:
    // The fragment has to lie within a single console line; text spread over two lines is not
    // found.
    bool Printed(std::string_view fragment) const {
        for (const std::string& line : game.ConsoleOutput())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    void Run(const char* line) {
        // The command is only queued here. The frame that follows lets the game execute it, so a
        // test can check the result as soon as Run returns.
        game.Console().Enqueue(line, true);
        game.RunFrames(1);
    }
    TestSupport::HeadlessGame game;
};

TEST_F(WorldGameTest, TheStartedGameShowsTheWorldAndPays) {
    ASSERT_TRUE(game.Boot());
    game.RunFrames(5);
    ASSERT_TRUE(game.Finished());
    EXPECT_GE(game.MilestoneIndex("world shown"), 0);
    EXPECT_TRUE(WorldComponentSystem::GetCurrent(Worlds())->isShow);
    const double before = NumericHelper::GetMoney(Client());
    game.RunFrames(600);
    // 40 at 4 a second is ten seconds of income, so the 600 frames count as 60 to the second.
    EXPECT_EQ(NumericHelper::GetMoney(Client()), before + 40) << "level 1 pays 4 a second";
}

TEST_F(WorldGameTest, IncomeLevelUpGradeRisesUntilTheFirstRefusalAndSaysWhy) {
    ASSERT_TRUE(game.Boot());
    game.RunFrames(5);
    // Two credits feed the whole table, whose rows share one game and depend on their order. The
    // first row spends one and reaches level 2, the second asks for five but gets one and stops at
    // 3, and the rest are refused and leave the level at 3.
    InCome().levelUpCount = 2;
    const struct {
        const char* line;
        const char* printed;
        int32_t level;
    } cases[] = {
        {"IncomeLevelUpGrade 1", "income level: 2 (1 of 1 level-ups)", 2},
        {"IncomeLevelUpGrade 5", "income level: 3 (1 of 5 level-ups); stopped: no level-up credit left", 3},
        {"IncomeLevelUpGrade 0", "\"0\" is not a count of at least 1", 3},
        {"IncomeLevelUpGrade two", "\"two\" is not a whole number", 3},
        {"IncomeLevelUpGrade 99999999999", "beyond the largest count", 3},
    };
    for (const auto& c : cases) {
        Run(c.line);
        EXPECT_TRUE(Printed(c.printed)) << c.line;
        EXPECT_EQ(IdleInComeComponentSystem::GetCurrentLevel(InCome()), c.level) << c.line;
    }
}

TEST_F(WorldGameTest, TheSaveHoldsTheWorldButNotTheUnlockedList) {
    ASSERT_TRUE(game.Boot());
    game.RunFrames(5);
    // The file is read after the shutdown, so the bytes are what a finished session leaves on
    // disk.
    game.Shutdown();
    auto bytes = Platform::FileStore::Read(game.SaveFilePath());
    ASSERT_TRUE(bytes.has_value());
    const std::string dump = PackHelper::Dump<Save>(*bytes).text;
    EXPECT_NE(dump.find("\"Quarvel.WorldComponent\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("WorldUnlockDictComponent"), std::string::npos);
}

TEST_F(WorldGameTest, SetGasSetsThePetrolTextThatIsNoNumberTheMost) {
    ASSERT_TRUE(game.Boot());
    Run("SetGas 12");
    EXPECT_EQ(MyPetrol().count, 12);
    EXPECT_TRUE(Printed("petrol: 12/5"));
    for (const char* line : {"SetGas abc", "SetGas"}) {
        // The count goes back to 1 before each line, so the largest value must come from that line
        // and not from the one before.
        Run("SetGas 1");
        Run(line);
        EXPECT_EQ(MyPetrol().count, 2147483647) << line;
    }
    EXPECT_TRUE(Printed("\"abc\" is not a whole number; petrol: 2147483647/5"));
    for (const char* line : {"SetGas -3", "SetGas 2147483648"}) {
        // A refused count must leave this 4 in place. 2147483648 is one more than an int32_t can
        // hold.
        Run("SetGas 4");
        Run(line);
        EXPECT_EQ(MyPetrol().count, 4) << line;
        // Skipping seven characters drops "SetGas " and leaves the argument as typed, such as
        // "-3".
        EXPECT_TRUE(Printed(std::string("\"") + (line + 7) + "\" is not a petrol count from 0 to 2147483647")) << line;
    }
    // Refused arguments are answered on the console and must not count as errors in the log.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
