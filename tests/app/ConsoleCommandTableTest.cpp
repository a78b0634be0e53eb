// Every cheat command of the debug console, each on a fresh game: its name and description as
// registered, a line it refuses (nothing changes, and it says why) and a line it carries out.
#include "ads/AdTicketComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "escape/CityEscape.h"
#include "guides/Quest.h"
#include "guides/QuestHelper.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "escape/window/UIEscapeMatch.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Quarvel;

// Named: the unity build puts this file beside others with helpers of the same names.
namespace commandtable {

// Runs the debug console's cheat commands and compares the game's state, written as text, before
// and after each line. A table row holds a command's refused line, its accepted line, the optional
// preparations and a function that reads the state; one test walks the table and starts a new game
// for each row. A second test follows a chase completed by command back to the idle world, and the
// last holds the table against the console's own list. The state readers look the scenes up on
// each call and need a booted game.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
// Looked up on each call and never kept, since the game behind it is replaced between rows. It
// dereferences the result, so a current scene must exist.
EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
CityEscapeComponent& Chase() { return *Current().GetComponent<CityEscapeComponent>(); }
CityEscape& Level(int32_t id) { return *CityEscapeComponentSystem::Get(Chase(), id); }
IdleInComeComponent& InCome() { return *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(Current())); }

// What each command changes, as text.
std::string Money() {
    // Amounts longer than 63 characters are cut off by the buffer, which is ample for the values
    // used here but not for the largest double.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", NumericHelper::GetMoney(Client()));
    return text;
}
std::string Gems() { return std::to_string(NumericHelper::GetGem(Client())); }
std::string Tickets() { return std::to_string(AdTicketComponentSystem::Current()->count); }
std::string Petrol() { return std::to_string(PetrolComponentSystem::GetMy(Client())->count); }
// Lists the unlocked cells only, in the order of the board's dictionary, with 0 for an empty cell.
// A new board holding one part reads "2002 0 0 0 0 0".
std::string Board() {
    std::string text;
    for (const auto& [id, grid] : MergeGridComponentSystem::GetMy(Client())->childDict) {
        if (!GridSystem::IsUnlock(*grid)) continue;
        if (!text.empty()) text += ' ';
        text += std::to_string(grid->item ? grid->item->configId : 0);
    }
    return text;
}
std::string MergeLevel() {
    auto& level = *MergeGridComponentSystem::GetMy(Client())->GetComponent<MergeLevelComponent>();
    return std::to_string(MergeLevelComponentSystem::GetCurrentLevel(level));
}
std::string InComeLevel() { return std::to_string(IdleInComeComponentSystem::GetCurrentLevel(InCome())); }
std::string SpeedUps() {
    return std::to_string(BagHelper::GetPropCount(Client(), TableConfigComponent::Instance->tables->TbItemConfig.SpeedUpItemId));
}
// Gives the quest's id, then progress over target: "2 5/5" is quest 2 with its target of 5
// reached. The null case keeps the reader usable when no quest is current.
std::string CurrentQuest() {
    const Quest* quest = QuestHelper::GetCurQuest(*CurrentScenesComponentSystem::CurrentScene(Client()));
    if (quest == nullptr) return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%d %.0f/%.0f", quest->configId, quest->progress, QuestSystem::EndProgress(*quest));
    return text;
}
// Meter over its maximum, with the suffix only while the chase can be shown, so "100/100 offered"
// checks the full meter and the offer together.
std::string Entry() {
    return std::to_string(Chase().curProgress) + "/" + std::to_string(Chase().maxProgress) +
           (Chase().canShow ? " offered" : "");
}
// The running suffix appears only while level 1 is started. The expected "level 1 won, current 2"
// therefore also says that the run has stopped.
std::string ChaseChain() {
    return std::string("level 1 ") + (Level(1).isComplete ? "won" : "open") + ", current " + std::to_string(Chase().currentId) +
           (Level(1).isStart ? ", running" : "");
}

// The preparations are public static functions so that the table, which lies outside the class,
// can take their addresses. They receive the running test as an argument to reach its game.
class ConsoleCommandTableTest : public ::testing::Test {
public:
    // The first chase level entered and its cars started.
    static void RunAChase(ConsoleCommandTableTest& self) {
        auto& windows = *Client().GetComponent<UIComponent>();
        KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(windows), Ref<CityEscape>(Level(1)));
        // Entering the chase is a task that advances with the frames. The limit of 600 turns a
        // chase that never opens into a failure instead of an endless loop.
        for (int i = 0; i < 600 && !went.IsCompleted(); ++i) self.game->RunFrames(1);
        // A fatal assertion leaves only this function, so callers have to ask HasFatalFailure
        // before they go on.
        ASSERT_TRUE(went.IsCompleted() && went.GetResult());
        for (int i = 0; i < 600 && !Level(1).isStart; ++i) self.game->RunFrames(1);
        ASSERT_TRUE(Level(1).isStart) << "the countdown starts the cars";
    }
    static void EmptyCellsHoldAPart(ConsoleCommandTableTest& self) { self.Run("CreateItem 1001"); }
    static void IncomeCredit(ConsoleCommandTableTest&) { InCome().levelUpCount = 2; }
    // The guide's quest is reached with the guides off; its claim makes the draw quest current.
    static void ClaimTheFirstQuest(ConsoleCommandTableTest& self) {
        EntityScene& scene = *CurrentScenesComponentSystem::CurrentScene(Client());
        QuestHelper::GetQuestReward(scene, QuestHelper::GetCurQuest(scene)->configId);
        self.game->RunFrames(1);
    }

protected:
    // Queues one line, lets a frame carry it out and keeps just the output added since the last
    // call. A message from an earlier command therefore cannot satisfy the next check.
    void Run(const std::string& line) {
        printed.clear();
        game->Console().Enqueue(line, true);
        game->RunFrames(1);
        for (size_t i = seen; i < game->ConsoleOutput().size(); ++i) printed += game->ConsoleOutput()[i] + "\n";
        seen = game->ConsoleOutput().size();
    }

    // Returns the text of the error lines instead of a count, so a failed comparison with the
    // empty string shows what was logged.
    std::string Errors() const {
        std::string text;
        for (const auto& line : game->Log().Lines())
            if (line.level == Platform::LogLevel::Error) text += line.text + "\n";
        return text;
    }

    std::unique_ptr<TestSupport::HeadlessGame> game = std::make_unique<TestSupport::HeadlessGame>();
    std::string printed;
    // How much of the console's output has been read. It belongs to the current game and has to be
    // set again when the game is replaced.
    size_t seen = 0;
};

using Prepare = void (*)(ConsoleCommandTableTest&);

struct Row {
    const char* name;
    const char* description;
    // Called before and after each line, so it has to read the live state and leave it unchanged.
    std::string (*state)();
    Prepare setUp; // before both lines
    const char* bad;
    const char* refusal; // what the console prints for it, before "; nothing changed"
    Prepare forGood;     // between the two lines
    const char* good;
    // Compared as a whole with what the state function returns.
    const char* after; // the state after the good line
    // Needs only to occur in the output: "petrol: 5/" stops before the maximum, which is not under
    // test.
    const char* report;
};

// One row a command, in the order the console lists them.
const Row Rows[] = {
    {"SetMoney", "SetMoney with input", Money, nullptr, "SetMoney -3", "SetMoney: \"-3\" is not an amount of money of 0 or more",
     nullptr, "SetMoney 250", "250", "money: 250"},
    {"SetGem", "SetGem with input", Gems, nullptr, "SetGem -5", "SetGem: \"-5\" is not a gem count from 0 to 2147483647", nullptr,
     "SetGem 56", "56", "gems: 56"},
    {"SetAd", "SetAd with input", Tickets, nullptr, "SetAd -1", "SetAd: \"-1\" is not a ticket count from 0 to 2147483647", nullptr,
     "SetAd 5", "5", "tickets: 5"},
    {"SetGas", "SetGas with input", Petrol, nullptr, "SetGas -2", "SetGas: \"-2\" is not a petrol count from 0 to 2147483647",
     nullptr, "SetGas 5", "5", "petrol: 5/"},
    {"FinishQuest", "FinishQuest", CurrentQuest, &ConsoleCommandTableTest::ClaimTheFirstQuest, "FinishQuest all",
     "FinishQuest: \"all\": the command takes no argument", nullptr, "FinishQuest", "2 5/5", "quest 2 at its target 5"},
    {"GetSpeedUpItem", "Get SpeedUp Item with input count", SpeedUps, nullptr, "GetSpeedUpItem two",
     "GetSpeedUpItem: \"two\" is not a whole number", nullptr, "GetSpeedUpItem 3", "4", "speed-up props: 4"}, // one is a first-run gift
    {"CreateItem", "Create Item with ItemId", Board, nullptr, "CreateItem 1.5", "CreateItem: \"1.5\" is not a whole number", nullptr,
     "CreateItem 2002", "2002 0 0 0 0 0", "item 2002 in cell 1"},
    {"ClearAll", "Clear All Item in Grid", Board, &ConsoleCommandTableTest::EmptyCellsHoldAPart, "ClearAll 1",
     "ClearAll: \"1\": the command takes no argument", nullptr, "ClearAll", "0 0 0 0 0 0", "cleared 1 cells"},
    {"MergeLevelUpGrade", "Do UpGrade Merge Level", MergeLevel, nullptr, "MergeLevelUpGrade 3",
     "MergeLevelUpGrade: \"3\": the command takes no argument", nullptr, "MergeLevelUpGrade", "2", "merge level: 2"},
    {"IncomeLevelUpGrade", "Do UpGrade Income Level for input Time", InComeLevel, &ConsoleCommandTableTest::IncomeCredit,
     "IncomeLevelUpGrade 0", "IncomeLevelUpGrade: \"0\" is not a count of at least 1", nullptr, "IncomeLevelUpGrade 1", "2",
     "income level: 2 (1 of 1 level-ups)"},
    {"ShowEscapeEnter", "Show Escape Enter", Entry, nullptr, "ShowEscapeEnter now", "ShowEscapeEnter: \"now\": the command takes no argument",
     nullptr, "ShowEscapeEnter", "100/100 offered", "chase offered: level 1, meter 100/100"},
    // No chase runs before the one entered for the good line.
    {"CompleteEscape", "Complete Escape", ChaseChain, nullptr, "CompleteEscape",
     "CompleteEscape: no chase is running: level 1 is not under way", &ConsoleCommandTableTest::RunAChase, "CompleteEscape",
     "level 1 won, current 2", "chase level 1 won; level 2 is next, meter 0/100"},
    {"SkipEscape", "Skip Escape", ChaseChain, nullptr, "SkipEscape", "SkipEscape: no chase is running: level 1 is not under way",
     &ConsoleCommandTableTest::RunAChase, "SkipEscape", "level 1 won, current 2", "chase level 1 skipped to its finish"},
};

// The commands of the store's removal of adverts, which an earlier change asked for; tested with
// the store.
const std::set<std::string> Others = {"help", "quit", "RemoveAdForDays", "RemoveAdPermanently"};

TEST_F(ConsoleCommandTableTest, EachCommandRefusesABadLineAndCarriesOutAGoodOne) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        game.reset(); // one game at a time: the console and the host are the process's
        // Assigning without the reset above would build the new game before the old one was
        // destroyed.
        game = std::make_unique<TestSupport::HeadlessGame>();
        ASSERT_TRUE(game->Boot());
        ASSERT_TRUE(game->RunUntilStarted());
        // Skips what the start printed, so the first line's output begins at its own messages.
        seen = game->ConsoleOutput().size();

        const Platform::Console::Command* command = game->Console().Find(row.name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->description, row.description);

        if (row.setUp != nullptr) row.setUp(*this);
        // Read after the preparation, so its effects belong to the baseline. For ClearAll the
        // board already holds a part, and the refused line must leave it there.
        const std::string before = row.state();
        Run(row.bad);
        EXPECT_NE(printed.find(std::string(row.refusal) + "; nothing changed"), std::string::npos) << printed;
        EXPECT_EQ(row.state(), before) << row.bad;

        // Comes after the refusal because some rows need the situation itself to change:
        // CompleteEscape is typed twice with the same text, refused with no chase running and
        // carried out once one is.
        if (row.forGood != nullptr) row.forGood(*this);
        ASSERT_FALSE(HasFatalFailure());
        Run(row.good);
        EXPECT_NE(printed.find(row.report), std::string::npos) << printed;
        EXPECT_EQ(row.state(), row.after) << row.good;
        // Holds for both lines: a refusal is a message on the console and must not be logged as an
        // error.
        EXPECT_EQ(Errors(), "");
    }
}

// Completed during the run, the chase stops where it is, pays nothing, opens no result window and
// goes back to the idle world after its finish; the stopped run declares nothing later.
TEST_F(ConsoleCommandTableTest, ACompletedChaseStopsPaysNothingAndLeadsBackToTheIdleWorld) {
    ASSERT_TRUE(game->Boot());
    ASSERT_TRUE(game->RunUntilStarted());
    // Money is compared across hundreds of frames below, so nothing but the chase may be able to
    // change it.
    game->StopIdlePayments();
    RunAChase(*this);
    ASSERT_FALSE(HasFatalFailure());
    CityEscapeManager* manager = CityEscapeViewSystem::Of(&Level(1))->cityEscapeManager.Get();
    ASSERT_NE(manager, nullptr);
    // Taken once the cars are running, so whatever entering the chase changed is not counted
    // against the command.
    const std::string money = Money(), gems = Gems();

    Run("CompleteEscape");
    EXPECT_NE(printed.find("chase level 1 won; level 2 is next"), std::string::npos) << printed;
    EXPECT_FALSE(manager->isStart);
    EXPECT_FALSE(CityEscapeViewSystem::Of(&Level(1))->isRaceStart) << "the scenery stops with the cars";
    EXPECT_TRUE(Level(1).isShow) << "the finish stays on screen a moment";
    // Ends as soon as the level is no longer shown, after 600 frames at most. The result window is
    // looked for after each frame, since one that opened and closed again would be missed by a
    // single check at the end.
    for (int i = 0; i < 60 * 10 && Level(1).isShow; ++i) {
        game->RunFrames(1);
        ASSERT_FALSE(UIComponentSystem::IsWindowInVisible(*Client().GetComponent<UIComponent>(), &UIEscapeJieSuan::StaticType()))
            << "frame " << i;
    }
    EXPECT_FALSE(Level(1).isShow) << "back in the idle world";
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(*Client().GetComponent<UIComponent>(), &UIMain::StaticType()));
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(ChaseChain(), "level 1 won, current 2");
    // Another 300 frames in the idle world give a leftover of the stopped run time to show itself.
    game->RunFrames(60 * 5);
    EXPECT_EQ(ChaseChain(), "level 1 won, current 2") << "no later result of the stopped run";
    EXPECT_EQ(Errors(), "");
}

// The console lists the rows' commands in the rows' order, and no cheat command without a row.
TEST_F(ConsoleCommandTableTest, EveryCommandHasARow) {
    // Booting is enough here, as the commands are only listed and none is run.
    ASSERT_TRUE(game->Boot());
    std::vector<std::string> listed, rows;
    for (const Platform::Console::Command& command : game->Console().Commands())
        if (!Others.count(command.name)) listed.push_back(command.name);
    for (const Row& row : Rows) rows.push_back(row.name);
    // Comparing whole vectors also catches a command listed twice or a row whose command is gone.
    EXPECT_EQ(listed, rows);
}

} // namespace commandtable
