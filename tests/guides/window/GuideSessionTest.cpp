// The beginner guide played through the terminal on a fresh save, as a player reads it: the
// mask's lines say what to press or drag, and at the end the mask goes and the recycle bin and
// the tap tip come back.
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/LoginHelper.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/GuideComponent.h"
#include "guides/QuestHelper.h"
#include "guides/view/GuideComponentView.h"
#include "platform/Node.h"
#include "support/TerminalGame.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"
#include "world/WorldEvents.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

class GuideSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    GuideSessionTest() { game.beginnerGuide = true; }
    // The command, then the screen once the guide's presentation has settled.
    std::string Run(std::string_view line) {
        TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why;
        game.RunFrames(30);
        return front->Screen();
    }
    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
    static Unit& Player() { return *UnitHelper::GetMyUnit(Client()); }
    static BeginnerGuide& Guide() { return *BeginnerGuideComponentSystem::Get(*Player().GetComponent<BeginnerGuideComponent>(), 1); }
    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
};

TEST_F(GuideSessionTest, AFreshSaveIsLedFromTheFirstDrawToTheLastFit) {
    ASSERT_TRUE(Start());
    // With the dialog guide off the quests are open and the guide's quest is done: claimed first,
    // so that only the beginner guide points.
    if (Quest* quest = QuestHelper::GetCurQuest(Client())) QuestHelper::GetQuestReward(Client(), quest->configId);
    // The beginner guide alone: step 7 restarts the dialog guide at line 12, whose arrangement
    // of the mask is the dialog session's.
    if (GuideComponent* dialog = GuideComponentSystem::Of(Client())) dialog->RemoveComponent<GuideComponentView>();
    game.RunFrames(30);
    std::string screen = front->Screen();
    EXPECT_TRUE(Has(screen, "Fixed: UI_BeginGuideMask\n  everything else is masked\n")) << screen;
    EXPECT_TRUE(Has(screen, "(covered)\n  guide: press 14) draw a part: Free\nFixed: UI_CurrencyBar")) << "under the window it points into\n" << screen;
    EXPECT_TRUE(Has(screen, ") cell 2: empty (covered)")) << "only the draw button and cell 1 let touches through\n" << screen;
    EXPECT_FALSE(Has(screen, "drop: bin")) << "the recycle bin is hidden while the guide runs\n" << screen;
    {
        UIComponent* ui = Client().GetComponent<UIComponent>();
        Platform::Node* main = UIComponentSystem::GetWindow(*ui, &UIMain::StaticType())->UITransform();
        EXPECT_FALSE(main->Find("Panel/EG_TapTip")->ActiveSelf()) << "the tap tip too";
    }

    screen = Run("draw a part");
    EXPECT_EQ(Guide().currentId, 2);
    EXPECT_TRUE(Has(screen, "guide: drag 3) Frame level 1 onto 16) car\n")) << screen;
    EXPECT_TRUE(Has(screen, "Drag the part onto your car")) << screen;

    screen = Run("drag cell 1 car");
    EXPECT_EQ(Guide().currentId, 3);
    // The tap bar of the dialog fills up: its flag and its event.
    GameStatsComponentSystem::SetBool(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasFinishSpeedUp);
    DynamicEventSystem::Instance()->Publish(Client(), IdleOnTapEvent{});
    game.RunFrames(200);
    ASSERT_EQ(Guide().currentId, 4);

    screen = front->Screen();
    EXPECT_TRUE(Has(screen, "guide: press 15) raise income: $ 40\n")) << screen;
    screen = Run("raise income");
    EXPECT_EQ(Guide().currentId, 5);
    EXPECT_TRUE(Has(screen, "guide: press 14) draw a part: Free\n")) << screen;
    Run("draw a part");
    screen = Run("draw a part");
    EXPECT_EQ(Guide().currentId, 7);
    EXPECT_TRUE(Has(screen, "guide: drag 3) Frame level 1 onto 4) Frame level 1\n")) << screen;
    EXPECT_TRUE(Has(screen, "Drag one part onto the other to merge them")) << screen;

    screen = Run("drag cell 1 cell 2");
    EXPECT_EQ(Guide().currentId, 8);
    EXPECT_FALSE(Has(screen, "UI_BeginGuideMask")) << "step 8 dims nothing\n" << screen;
    EXPECT_TRUE(Has(screen, ") new part: Frame level 2\n  ")) << screen;
    EXPECT_TRUE(Has(screen, "guide: press 20) new part: Frame level 2\n")) << "the button's own finger\n" << screen;
    screen = Run("new part");
    screen = Run("No thanks"); // the window was not made when step 8 began: it shows as always
    EXPECT_EQ(Guide().currentId, 9);
    EXPECT_TRUE(Has(screen, "guide: drag 4) Frame level 2 onto 16) car\n")) << screen;

    screen = Run("drag cell 2 car");
    EXPECT_TRUE(Guide().isComplete);
    EXPECT_FALSE(Has(screen, "UI_BeginGuideMask")) << screen;
    EXPECT_FALSE(Has(screen, "guide:")) << screen;
    EXPECT_TRUE(Has(screen, "drop: bin")) << "the bin is back\n" << screen;
    UIComponent* ui = Client().GetComponent<UIComponent>();
    Platform::Node* main = UIComponentSystem::GetWindow(*ui, &UIMain::StaticType())->UITransform();
    EXPECT_TRUE(main->Find("Panel/EG_TapTip")->ActiveSelf()) << "and so is the tap tip";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
