// The dialog guide played through the terminal on a fresh save beside the beginner guide, as a
// player reads it: the first line's box, the car put together, the draws and the fit, the tap
// bar, the income, the merge and the last fit that brings the main screen's bars and the quests.
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/GuideComponent.h"
#include "guides/QuestComponent.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// Plays the whole dialog guide by terminal commands and checks both the printed screen and the
// guide's current line. Run executes a command, lets frames pass and returns the screen, and
// NextTo uses it to press Next and check the line reached. Some lines move on by Next, others when
// the beginner guide's action is done, so the commands have to come in this order. The constructor
// sets both guide switches before Start boots the game.
class DialogGuideSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    DialogGuideSessionTest() {
        game.beginnerGuide = true;
        game.dialogGuide = true;
    }
    // The command, then the screen once its frames have run.
    std::string Run(std::string_view line, int frames = 120) {
        // A refused command fails the test with its reason, but the frames still run and the
        // screen is still returned.
        TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why;
        game.RunFrames(frames);
        return front->Screen();
    }
    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
    // Gives 0 once the chain has ended.
    static int32_t Line() { return GuideComponentSystem::Of(Client())->curId; }
    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
    // Next, once the line has typed.
    void NextTo(int32_t line) {
        // Press Next only after the text has had time to type, which is why waits come before most
        // of these calls.
        const std::string screen = Run("Next");
        EXPECT_EQ(Line(), line) << screen;
    }
};

TEST_F(DialogGuideSessionTest, AFreshSaveGoesThroughEveryLineToTheQuests) {
    ASSERT_TRUE(Start());
    std::string screen = Run("wait 2", 1);
    EXPECT_EQ(Line(), 1);
    EXPECT_TRUE(Has(screen, "Fixed: UI_Guild\n  Welcome, driver! Open your first box of parts.\n  Guide\n")) << screen;
    EXPECT_FALSE(Has(screen, "Stage 1")) << "the main screen's bars are hidden\n" << screen;
    EXPECT_FALSE(Has(screen, "Fixed: UI_CurrencyBar")) << screen;

    // Only 6 frames, so that the screen is read before Get appears. The default 120 would run past
    // that moment.
    screen = Run("Next", 6);
    EXPECT_TRUE(Has(screen, "Open the box")) << screen;
    EXPECT_FALSE(Has(screen, "guide: press")) << "the draw button's finger lies under the dialog's panel\n" << screen;
    EXPECT_FALSE(Has(screen, ") Get")) << "Get waits half a second\n" << screen;
    screen = Run("wait 1", 1);
    EXPECT_TRUE(Has(screen, ") Get")) << screen;
    Run("Open the box", 1);
    screen = Run("Get", 180);
    EXPECT_EQ(Line(), 2);
    // Checks on the terminal's screen that the merge window is hidden on this line.
    EXPECT_FALSE(Has(screen, "Normal: UI_Merge")) << "line 2 shows the car alone\n" << screen;
    NextTo(3);
    Run("wait 2", 1);
    NextTo(4);
    screen = Run("wait 2", 1);
    EXPECT_TRUE(Has(screen, "Tap the draw button to get a part.")) << screen;
    EXPECT_TRUE(Has(screen, "guide: press 14) draw a part: Free")) << screen;

    Run("draw a part");
    EXPECT_EQ(Line(), 5) << "the beginner step's draw";
    Run("drag cell 1 car");
    EXPECT_EQ(Line(), 6);
    NextTo(7);
    Run("wait 2", 1);
    NextTo(8);
    Run("wait 2", 1);

    screen = Run("speed up the car", 1);
    EXPECT_TRUE(Has(screen, "tap bar 10% (green)")) << screen;
    // Stops as soon as the line changes. The limit of 18 taps ends the loop if it never does, and
    // the check after it then fails.
    for (int tap = 0; tap < 18 && Line() == 8; ++tap) screen = Run("speed up the car", 1);
    EXPECT_EQ(Line(), 9) << "past 60 % the line moves on\n" << screen;
    for (int tap = 0; tap < 18 && Line() == 9; ++tap) screen = Run("speed up the car", 1);
    EXPECT_EQ(Line(), 10) << "full, the beginner step ends and checks the dialog\n" << screen;
    screen = Run("wait 4", 1);
    EXPECT_FALSE(Has(screen, "tap bar")) << "drained, faded and hidden\n" << screen;
    EXPECT_TRUE(Has(screen, "Fixed: UI_CurrencyBar")) << "from line 10 the currency bar shows\n" << screen;

    NextTo(11);
    Run("wait 2", 1);
    Run("raise income");
    EXPECT_EQ(Line(), 12);
    Run("wait 2", 1);
    NextTo(13);
    // Two draws fill cells 1 and 2, which the merge below needs. They also send the dialog from 13
    // back to 12, so 13 has to be reached a second time.
    Run("draw a part");
    Run("draw a part");
    EXPECT_EQ(Line(), 12) << "the beginner step that asks for the merge starts line 12 again";
    Run("wait 2", 1);
    NextTo(13);
    // The merged part ends up in cell 2, the cell the last fit drags from.
    Run("drag cell 1 cell 2");
    EXPECT_EQ(Line(), 14);
    // These three lines ask for no action, so each needs only its wait and Next.
    for (int32_t line : {15, 16, 17}) {
        Run("wait 2", 1);
        NextTo(line);
    }
    screen = Run("wait 1", 1);
    EXPECT_FALSE(Has(screen, "Fixed: UI_Guild")) << "line 17 shows no dialog\n" << screen;
    EXPECT_FALSE(Has(screen, "Stage 1")) << screen;

    // Fitting the merged part ends the chain without Next: the line becomes 0 and the quests
    // unlock.
    screen = Run("drag cell 2 car");
    EXPECT_EQ(Line(), 0);
    EXPECT_TRUE(UnitHelper::GetMyUnit(Client())->GetComponent<QuestComponent>()->isUnlock);
    EXPECT_TRUE(Has(screen, "Stage 1")) << "the main screen's bars are back\n" << screen;
    EXPECT_TRUE(Has(screen, ") new part: Frame level 2")) << screen;
    // Covers the whole session, so an error logged on any line along the way fails here.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
