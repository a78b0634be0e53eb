// A scripted terminal session on the whole game with a test window that holds the slot machine:
// the machine's line while it spins and, stopped, with what it shows and lights.
#include "TestTigerMachineWindow.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/TerminalGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace Quarvel;
using namespace guidestest;

namespace {

namespace fs = std::filesystem;

// The index must have a row: the lookup gives null for one without, and its result is dereferenced
// at once. Which index stands for which word is left to the table, so the tests need no copy of
// that mapping.
std::string Word(int32_t index) {
    switch (TigerMachineHelper::GetDocTigerMachine(index)->RewardType) {
    case TigerRewardType::None: return "blank";
    case TigerRewardType::SaiBi: return "race coins";
    case TigerRewardType::Score: return "score";
    case TigerRewardType::Mul: return "multiplier";
    case TigerRewardType::Money: return "money";
    }
    return "?";
}

class SlotMachineTerminalTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    // The order matters: the data copy and the window's registration must be in place before
    // Start(), and the window can only be shown on the client scene that exists after it.
    void SetUp() override {
        // The shipped data with the test window's template beside the game's windows.
        fs::copy(TestSupport::DataDir(), data.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The template goes only into the temporary copy, so the shipped data folder is left as it
        // is.
        fs::copy_file(fs::path(TestSupport::SourceDir()) / "tests/guides/data/ui/windows/UI_TestTigerMachine.ui",
                      fs::path(data.Path()) / "ui/windows/UI_TestTigerMachine.ui", fs::copy_options::overwrite_existing);
        game.dataFolder = data.Path();
        // The hook set up so far is copied into the new lambda and called at its end, so its work
        // still happens, after the test window has joined the list.
        auto boot = game.beforeBoot;
        game.beforeBoot = [boot](Platform::Host& host) {
            // SetRegistrations takes a whole list, so the extra entry is appended to a copy of the
            // current one; passing it alone would leave out the game's own registrations.
            std::vector<CodeLoader::Registration> registrations = CodeLoader::Registrations();
            registrations.push_back(&RegisterTestTigerMachineWindow);
            CodeLoader::SetRegistrations(registrations);
            boot(host);
        };
        ASSERT_TRUE(Start());
        EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
        UIComponentSystem::ShowWindow<UITestTigerMachine>(Ref<UIComponent>(*client->GetComponent<UIComponent>())).Coroutine();
        // ShowWindow is a coroutine that is started and not awaited; these frames give it time to
        // finish before the window is looked up.
        game.RunFrames(10);
        window = UIComponentSystem::GetWindow<UITestTigerMachine>(*client->GetComponent<UIComponent>());
        ASSERT_NE(window, nullptr);
        Take();
    }
    std::string Script(const std::vector<std::string>& lines) {
        TerminalFrontEnd::RunOptions run;
        run.script = lines;
        run.realTime = false;
        std::atomic<bool> stop{false};
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a string.
        EXPECT_EQ(front->Run(run, stop), 0);
        return Take();
    }
    // The machine's line on the screen now.
    std::string MachineLine() {
        const std::string screen = front->Screen();
        const size_t at = screen.find("slot: ");
        // Without a machine line the whole screen is returned, so a failed comparison prints what
        // was there instead.
        if (at == std::string::npos) return "(none) " + screen;
        // If the line is the last one and has no newline, find gives npos; the count is then huge
        // and substr cuts it at the end of the screen.
        return screen.substr(at, screen.find('\n', at) - at);
    }

    TestSupport::TempFolder data{"slot-terminal"};
    UITestTigerMachine* window = nullptr;
};

TEST_F(SlotMachineTerminalTest, SpinWaitAndReadTheMachine) {
    EXPECT_EQ(MachineLine(), "slot: blank | blank | blank");
    // With the default times the reels stand at 2.5, 3.5 and 4.5 s, so a wait of 1 still finds
    // them turning and the further wait of 5 below outlasts the roll.
    Script({"press Spin", "wait 1"});
    SlotMachine* machine = UITestTigerMachineSystem::Machine(*window);
    ASSERT_NE(machine, nullptr);
    const std::string spinning = MachineLine();
    EXPECT_NE(spinning.find(" (spinning)"), std::string::npos) << spinning;
    Script({"wait 5"});
    // The button's roll is drawn at random, so the expected line is built from the results the
    // machine reports.
    const TigerResult r = machine->LastResults();
    std::string expected = "slot: " + Word(r[0]) + " | " + Word(r[1]) + " | " + Word(r[2]);
    // A pair of blanks adds nothing to the line, but three blanks do: 0, 0, 0 reads "blank | blank
    // | blank, three of a kind lit".
    const DuplicateResult check = TigerMachineHelper::CheckDuplicates(r);
    if (check.DuplicateType == DuplicateType::AllSame) expected += ", three of a kind lit";
    else if (check.DuplicateType == DuplicateType::TwoSame && Word(check.DuplicateNumber) != "blank") expected += ", pair lit";
    EXPECT_EQ(MachineLine(), expected);
}

TEST_F(SlotMachineTerminalTest, LitBoxesAreRead) {
    SlotMachine* machine = UITestTigerMachineSystem::Machine(*window);
    ASSERT_NE(machine, nullptr);
    struct Case {
        TigerResult results;
        const char* line;
    };
    const Case cases[] = {
        {{1, 1, 3}, "slot: race coins | race coins | money, pair lit"},
        {{3, 3, 3}, "slot: money | money | money, three of a kind lit"},
        {{0, 2, 0}, "slot: blank | score | blank"},
        {{4, 2, 1}, "slot: multiplier | score | race coins"},
    };
    for (const Case& c : cases) {
        // Rolls on the machine directly, since the Spin button would draw its own results. One
        // machine serves all the cases, so each also shows that the previous case's lights are
        // gone.
        machine->RollWithLuckyMatch(nullptr, c.results);
        Script({"wait 5"});
        EXPECT_EQ(MachineLine(), c.line);
    }
}

} // namespace
