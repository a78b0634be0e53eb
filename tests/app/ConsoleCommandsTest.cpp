// The console's money and gem commands on a running game, through the player unit to the save
// file.
#include "ads/AdTicketComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "platform/FileStore.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Types lines into the console of a booted game and checks the value that results, the message
// printed and, in most tests, that no error was logged. Run queues its lines and lets one frame
// carry them out, while Printed searches all the output so far. The cases separate text that is no
// number, which some commands take as a request for the largest value, from numbers out of range,
// which are refused. One test follows the values into the save file and through a restart.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }

class ConsoleCommandsTest : public ::testing::Test {
protected:
    // Searches the output from the beginning and not just the last line's, so a fragment has to be
    // specific. That is why the expected messages quote the offending text.
    bool Printed(std::string_view fragment) const {
        for (const std::string& line : game.ConsoleOutput())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The lines are queued together and carried out in order within a single frame, so a line sees
    // the effect of those before it.
    void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) game.Console().Enqueue(line, true);
        game.RunFrames(1);
    }

    TestSupport::HeadlessGame game;
};

} // namespace

TEST_F(ConsoleCommandsTest, ScriptSetsMoneyAndGemsThatTheSaveKeeps) {
    ASSERT_TRUE(game.Boot());
    const double startMoney = NumericHelper::GetMoney(Client());
    // Makes sure the new amount differs from the starting one; otherwise the checks below could
    // pass without the command doing anything.
    ASSERT_NE(startMoney, 1234);

    Run({"SetMoney 1234.5", "SetGem 56"});
    EXPECT_EQ(NumericHelper::GetMoney(Client()), 1234); // rounded half to even
    EXPECT_EQ(NumericHelper::GetGem(Client()), 56);
    EXPECT_TRUE(Printed("money: 1234"));
    EXPECT_TRUE(Printed("gems: 56"));

    // The quit writes the file; the line after it does not run (the restart below reads 56).
    game.Console().Enqueue("quit", true);
    game.Console().Enqueue("SetGem 1", true);
    game.RunFrames(10);
    EXPECT_TRUE(game.Host().HasQuit());

    auto bytes = Platform::FileStore::Read(game.SaveFilePath());
    ASSERT_TRUE(bytes.has_value());
    // Reads the file itself, independently of the loading code that the restart exercises
    // afterwards.
    const std::string dump = PackHelper::Dump<Save>(*bytes).text;
    EXPECT_NE(dump.find("money: 1234"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Quarvel.Unit"), std::string::npos) << dump;
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(NumericHelper::GetMoney(Client()), 1234);
    EXPECT_EQ(NumericHelper::GetGem(Client()), 56);
}

// Text that is not a number is the cheat for the largest amount; the console says so.
TEST_F(ConsoleCommandsTest, UnparsableAmountsSetTheLargestValue) {
    ASSERT_TRUE(game.Boot());
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"SetGem abc", "\"abc\" is not a whole number; gems: 2147483647"},
        {"SetGem 7x", "\"7x\" is not a whole number; gems: 2147483647"},
    };
    for (const auto& c : cases) {
        // Starting from 3 each time keeps the previous case's largest value from passing for this
        // one's result.
        Run({"SetGem 3"});
        ASSERT_EQ(NumericHelper::GetGem(Client()), 3);
        Run({c.line});
        EXPECT_EQ(NumericHelper::GetGem(Client()), 2147483647) << c.line;
        EXPECT_TRUE(Printed(c.printed)) << c.line;
    }
    // A whole number the count cannot hold is refused with a message, and nothing changes.
    for (const char* line : {"SetGem -5", "SetGem 2147483648", "SetGem -99999999999"}) {
        Run({"SetGem 3"});
        Run({line});
        EXPECT_EQ(NumericHelper::GetGem(Client()), 3) << line;
        // Skips the seven characters of "SetGem " to quote just the argument, as the console does.
        EXPECT_TRUE(Printed(std::string("SetGem: \"") + (line + 7) +
                            "\" is not a gem count from 0 to 2147483647; nothing changed"))
            << line;
    }

    // A word, a missing argument and a number too large for a double all end at the largest
    // amount.
    for (const char* line : {"SetMoney abc", "SetMoney", "SetMoney 1e999"}) {
        Run({"SetMoney 7"});
        ASSERT_EQ(NumericHelper::GetMoney(Client()), 7);
        Run({line});
        EXPECT_EQ(NumericHelper::GetMoney(Client()), std::numeric_limits<double>::max()) << line;
    }
    // Only the leading digits are compared, as the largest double has 309 of them when written
    // out.
    EXPECT_TRUE(Printed("\"abc\" is not a number; money: 1797693134862315"));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// A negative amount is a mistake, not an amount the player can hold: refused, and nothing changes.
TEST_F(ConsoleCommandsTest, NegativeMoneyIsRefused) {
    ASSERT_TRUE(game.Boot());
    // Half to even would round -0.5 to zero, so the sign has to be judged before rounding. The
    // text nan is refused like a negative amount and does not count as the unreadable text that
    // sets the largest one.
    for (const char* line : {"SetMoney -5", "SetMoney -0.5", "SetMoney nan"}) {
        Run({"SetMoney 7"});
        Run({line});
        EXPECT_EQ(NumericHelper::GetMoney(Client()), 7) << line;
        // Skips the nine characters of "SetMoney ".
        EXPECT_TRUE(Printed(std::string("SetMoney: \"") + (line + 9) + "\" is not an amount of money of 0 or more; nothing changed"))
            << line;
    }
}

TEST_F(ConsoleCommandsTest, UnknownCommandChangesNothing) {
    ASSERT_TRUE(game.Boot());
    // The valid line sets a known value first. The two misspelt names merely begin with a real
    // command's name, which must not be enough to run it.
    Run({"SetGem 9", "SetGems 5", "SetMoneyy 5"});
    EXPECT_EQ(NumericHelper::GetGem(Client()), 9);
    EXPECT_NE(NumericHelper::GetMoney(Client()), 5);
    EXPECT_TRUE(Printed("unknown command \"SetGems\""));
}

TEST_F(ConsoleCommandsTest, SpeedUpPropsNeedAWholeCount) {
    ASSERT_TRUE(game.Boot());
    const int32_t propId = TableConfigComponent::Instance->tables->TbItemConfig.SpeedUpItemId;
    // The player may already own some of these props, so the test counts from what is there.
    const int32_t before = BagHelper::GetPropCount(Client(), propId);
    Run({"GetSpeedUpItem 3"});
    EXPECT_EQ(BagHelper::GetPropCount(Client(), propId), before + 3);
    EXPECT_TRUE(Printed("speed-up props: " + std::to_string(before + 3)));
    // Unlike SetGem, this command has no largest-value cheat: unreadable or missing text adds
    // nothing.
    Run({"GetSpeedUpItem two", "GetSpeedUpItem 1.5", "GetSpeedUpItem"});
    EXPECT_EQ(BagHelper::GetPropCount(Client(), propId), before + 3);
    EXPECT_TRUE(Printed("GetSpeedUpItem: \"two\" is not a whole number; nothing changed"));
    EXPECT_TRUE(Printed("GetSpeedUpItem: \"1.5\" is not a whole number; nothing changed"));

    // Counts that would take props away or that no stack can hold are refused.
    const struct {
        const char* line;
        const char* printed;
    } refused[] = {
        {"GetSpeedUpItem -2", "GetSpeedUpItem: \"-2\" is not a count of at least 1; nothing changed"},
        {"GetSpeedUpItem 0", "GetSpeedUpItem: \"0\" is not a count of at least 1; nothing changed"},
        {"GetSpeedUpItem 2147483648", "GetSpeedUpItem: \"2147483648\" is beyond the largest count, 2147483647; nothing changed"},
    };
    // None of the refused counts may move the total, which stays at the 3 added above. 2147483648
    // is one more than a 32-bit count can hold.
    for (const auto& c : refused) {
        Run({c.line});
        EXPECT_EQ(BagHelper::GetPropCount(Client(), propId), before + 3) << c.line;
        EXPECT_TRUE(Printed(c.printed)) << c.line;
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(ConsoleCommandsTest, MergeBoardCommandsCreateClearAndLevelUp) {
    ASSERT_TRUE(game.Boot());
    MergeGridComponent& board = *MergeGridComponentSystem::GetMy(Client());
    // Lists the unlocked cells in board order, 0 for an empty one, and reads the board anew on
    // each call.
    auto ids = [&] {
        std::vector<int32_t> layout;
        for (const auto& [id, grid] : board.childDict)
            if (GridSystem::IsUnlock(*grid)) layout.push_back(grid->item ? grid->item->configId : 0);
        return layout;
    };
    // A new item goes into the first empty cell, so the second one lands in cell 2.
    Run({"CreateItem 1001", "CreateItem 2002"});
    EXPECT_EQ(ids(), (std::vector<int32_t>{1001, 2002, 0, 0, 0, 0}));
    EXPECT_TRUE(Printed("item 2002 in cell 2"));
    Run({"CreateItem 99999", "CreateItem two"});
    EXPECT_TRUE(Printed("CreateItem: no item has the id 99999; nothing changed"));
    EXPECT_TRUE(Printed("CreateItem: \"two\" is not a whole number; nothing changed"));
    // Four items fill the four cells still empty and the fifth finds no room. The equal neighbours
    // stay as they are, since making an item does not merge it.
    Run({"CreateItem 3001", "CreateItem 3001", "CreateItem 3001", "CreateItem 3001", "CreateItem 1001"});
    EXPECT_EQ(ids(), (std::vector<int32_t>{1001, 2002, 3001, 3001, 3001, 3001}));
    EXPECT_TRUE(Printed("the merge board has no empty cell; nothing made"));

    Run({"ClearAll"});
    // The parentheses matter: they ask for six zeros, while braces would make a list of the two
    // numbers 6 and 0.
    EXPECT_EQ(ids(), (std::vector<int32_t>(6, 0)));
    EXPECT_TRUE(Printed("cleared 6 cells"));

    auto& level = *board.GetComponent<MergeLevelComponent>();
    const int32_t before = MergeLevelComponentSystem::GetCurrentLevel(level);
    Run({"MergeLevelUpGrade"});
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(level), before + 1);
    EXPECT_TRUE(Printed("merge level: " + std::to_string(before + 1)));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// SetAd sets the ad tickets as SetGem sets the gems: text that is no number is the cheat for the
// most, a negative or out-of-range number is refused. The ticket counter follows.
TEST_F(ConsoleCommandsTest, SetAdSetsTheTicketsLikeSetGem) {
    ASSERT_TRUE(game.Boot());
    // Lets the game run on past its boot, for 300 frames or until it has finished, before the
    // tickets are set.
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    auto tickets = [] { return AdTicketComponentSystem::Current()->count; };
    // The loop sets 3 tickets before each case, so an expected 3 means the line was refused and
    // any other count that it was carried out. A missing argument is treated as text that is no
    // number.
    const struct {
        const char* line;
        int32_t count;
        const char* printed;
    } cases[] = {
        {"SetAd 5", 5, "tickets: 5"},
        {"SetAd 0", 0, "tickets: 0"},
        {"SetAd 2147483647", 2147483647, "tickets: 2147483647"},
        {"SetAd many", 2147483647, "\"many\" is not a whole number; tickets: 2147483647"},
        {"SetAd", 2147483647, "\"\" is not a whole number; tickets: 2147483647"},
        {"SetAd -1", 3, "SetAd: \"-1\" is not a ticket count from 0 to 2147483647; nothing changed"},
        {"SetAd 2147483648", 3, "SetAd: \"2147483648\" is not a ticket count from 0 to 2147483647; nothing changed"},
    };
    for (const auto& c : cases) {
        Run({"SetAd 3"});
        ASSERT_EQ(tickets(), 3);
        Run({c.line});
        EXPECT_EQ(tickets(), c.count) << c.line;
        EXPECT_TRUE(Printed(c.printed)) << c.line;
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}
