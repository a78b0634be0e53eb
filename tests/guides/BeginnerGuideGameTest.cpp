// The guide in the whole game: the start-up's registry, a fresh guide waiting at its first step in
// the save file, and its board effects played through the terminal with the guide started as the
// merge window's show starts it.
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "guides/BeginnerGuideComponent.h"
#include "platform/FileStore.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/TerminalGame.h"
#include "support/ToolRun.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Quarvel;
namespace fs = std::filesystem;

namespace {

// These helpers look everything up anew on each call, so they still work after a quit and a second
// start have replaced the game.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
Unit& Player() { return *UnitHelper::GetMyUnit(Client()); }
BeginnerGuide& Guide() { return *BeginnerGuideComponentSystem::Get(*Player().GetComponent<BeginnerGuideComponent>(), 1); }
// What a step trigger does when its event comes: tests the running step.
void StepTrigger() {
    // The step is found through currentId, so each call tests whichever step is due at that
    // moment. A failed assertion here leaves only this helper; the calling test goes on.
    const Ref<BeginnerGuideStep>* step = Guide().childDict.Find(Guide().currentId);
    ASSERT_NE(step, nullptr);
    BeginnerGuideStepSystem::Check(**step);
}

// Checks the running game first, then what its shutdown left on disk, read by the separate
// savedump tool.
TEST(BeginnerGuideGameTest, TheStartUpRegistersTheHandlersAndAFreshGuideWaitsInTheSaveFile) {
    TestSupport::HeadlessGame game;
    game.beginnerGuide = true;
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
    // The milestone is located by the beginning of its text and then compared in full, so a
    // handler missing from the end of the list shows up as a readable difference.
    const int registry = game.MilestoneIndex("beginner-guide handlers: BG1001, BG1001_Step1, BG1001_Step2");
    ASSERT_GE(registry, 0);
    EXPECT_EQ(game.Milestones()[static_cast<size_t>(registry)],
              "beginner-guide handlers: BG1001, BG1001_Step1, BG1001_Step2, BG1001_Step3, BG1001_Step4, BG1001_Step5, "
              "BG1001_Step6, BG1001_Step7, BG1001_Step8, BG1001_Step9");
    EXPECT_EQ(Guide().currentId, 1);
    EXPECT_TRUE(BeginnerGuideComponentSystem::IsRunning(*Player().GetComponent<BeginnerGuideComponent>()))
        << "the merge window's show at start-up starts it";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    game.Shutdown();

    // The saved bytes are copied unchanged to a file in a folder of its own, which gives the
    // external tool a plain path to open.
    TestSupport::TempFolder folder("vorlane-guide-dump");
    const std::string path = (fs::path(folder.Path()) / "SaveFile1.data").string();
    const std::vector<uint8_t> saved = *Platform::FileStore::Read(game.SaveFilePath());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    // The tool is expected in a tools folder beside the data folder, so it has to be built before
    // this test can pass.
    const fs::path tool = fs::path(TestSupport::DataDir()).parent_path() / "tools" / "savedump" / "savedump";
    const TestSupport::ToolRun run = TestSupport::RunTool(tool.string() + " " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(TestSupport::TerminalGame::Count(run.output, "BeginnerGuideComponent (tag 9031)"), 1) << run.output;
    // The tag keeps the matches apart: "BeginnerGuide (tag 9032)" does not occur inside
    // "BeginnerGuideStep (tag 9033)", whereas the bare name would.
    EXPECT_EQ(TestSupport::TerminalGame::Count(run.output, "BeginnerGuide (tag 9032)"), 1) << run.output;
    // Steps that have not run are saved too, so a fresh guide already has nine records.
    EXPECT_EQ(TestSupport::TerminalGame::Count(run.output, "BeginnerGuideStep (tag 9033)"), 9) << run.output;
    const size_t guide = run.output.find("BeginnerGuide (tag 9032)");
    ASSERT_NE(guide, std::string::npos);
    // Searching from the guide's record onward keeps an earlier record from satisfying the checks.
    // The line break after the 1 rules out values such as 10.
    const std::string tail = run.output.substr(guide);
    EXPECT_NE(tail.find("currentId: 1\n"), std::string::npos) << "waiting at its first step";
    EXPECT_EQ(TestSupport::TerminalGame::Count(tail, "isComplete: true"), 0) << run.output;
}

class BeginnerGuideTerminalTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    // The flag has to be set before Start boots the game.
    BeginnerGuideTerminalTest() { game.beginnerGuide = true; }
    // The result is the command's own answer, taken before the 30 frames. The frames let the work
    // it started settle, so the screen can be read straight after the call.
    TerminalFrontEnd::Result Run(std::string_view line) {
        TerminalFrontEnd::Result result = front->Execute(line);
        game.RunFrames(30);
        return result;
    }
    // Runs the front end's own loop on a script of one command, without real time, so the quit
    // takes the same path as a player's. The front end is released before the game it works on is
    // shut down.
    void Quit() {
        TerminalFrontEnd::RunOptions run;
        run.script = {"quit"};
        run.realTime = false;
        std::atomic<bool> stop{false};
        ASSERT_EQ(front->Run(run, stop), 0);
        front.reset();
        game.Shutdown();
    }
};

// Widget path of the part lying in cell 1, used as the source of the drag onto the car's slot.
const std::string Cell1Part = "UI_Merge/Panel/EG_MergeGridGroup/ES_MergeGrid1/EG_Drop/ES_Item";

TEST_F(BeginnerGuideTerminalTest, TheGuidesDrawsShowOnTheBoardAndComeBackAfterAQuitAtStepFive) {
    ASSERT_TRUE(Start());
    BeginnerGuideSystem::Check(Guide()); // the merge window's show
    ASSERT_TRUE(BeginnerGuideComponentSystem::IsRunning(*Player().GetComponent<BeginnerGuideComponent>()));
    Take();
    TerminalFrontEnd::Result result = Run("draw a part");
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_NE(front->Screen().find(") cell 1: Frame level 1"), std::string::npos) << front->Screen();
    StepTrigger(); // the draw's event
    EXPECT_EQ(Guide().currentId, 2);
    result = Run("drag " + Cell1Part + " ES_Equipment/EG_Drop");
    ASSERT_TRUE(result.ok) << result.why;
    StepTrigger(); // the slot's add event
    EXPECT_EQ(Guide().currentId, 3) << "the fit moved the step on";
    EXPECT_EQ(front->Screen().find(") cell 1: Frame"), std::string::npos) << front->Screen();

    // Steps 3 and 4 by their deeds, as the dialog's tap bar and the income upgrade make them.
    GameStatsComponentSystem::SetBool(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasFinishSpeedUp);
    // Step 3 does not end within its check; it needs the frames that follow before step 4 becomes
    // due. Steps 1 and 2 above move on at once.
    StepTrigger();
    game.RunFrames(120);
    ASSERT_EQ(Guide().currentId, 4);
    // The income upgrade has to be paid for, and the assertion on LevelUp fails without the money.
    ASSERT_TRUE(Run("SetMoney 100000").ok);
    EntityScene& current = *UnitHelper::GetCurrentScene(Client());
    ASSERT_TRUE(IdleInComeComponentSystem::LevelUp(*WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(current))));
    StepTrigger();
    ASSERT_EQ(Guide().currentId, 5);

    // Quits while step 5 is due and not yet done, so the second start has to resume there rather
    // than at step 1.
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Guide().currentId, 5);
    // A loaded guide is waiting again and has to be started once more; it then goes on from step
    // 5.
    BeginnerGuideSystem::Check(Guide());
    Take();
    result = Run("draw a part");
    ASSERT_TRUE(result.ok) << result.why;
    // The earlier fit emptied cell 1, so this draw lands there again.
    EXPECT_NE(front->Screen().find(") cell 1: Frame level 1"), std::string::npos) << "the forced draw again\n" << front->Screen();
    StepTrigger();
    EXPECT_EQ(Guide().currentId, 6);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
