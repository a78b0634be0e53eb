// The chase played through the terminal: a frame part of the chase level shows the meter, a merge
// fills it, the console offers and wins the chase, and a restart keeps the meter where it stood.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/KivTask.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/window/UIEscapeMatch.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "support/TerminalGame.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

class ChaseTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        Take();
    }
    void TearDown() override { front.reset(); }

    std::string Run(const std::string& line) {
        const TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why << "\n" << front->Screen();
        return Take();
    }
    // The header's chase entry: "chase -", "chase 1/100", "chase ready".
    std::string ChaseEntry() {
        const std::string screen = front->Screen();
        const std::string header = screen.substr(0, screen.find('\n'));
        const size_t at = header.find(", chase ");
        if (at == std::string::npos) return "(none) " + header;
        return header.substr(at + 2, header.find(',', at + 2) - at - 2);
    }
    // Into the current chase level, its cars started.
    void EnterAndStart() {
        auto& windows = *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>();
        CityEscape& level = *CityEscapeComponentSystem::GetCurrent(Chase());
        KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(windows), Ref<CityEscape>(level));
        for (int i = 0; i < 10 && !went.IsCompleted(); ++i) Run("wait 1");
        ASSERT_TRUE(went.IsCompleted() && went.GetResult());
        Run("wait 6"); // the countdown starts the cars
        ASSERT_TRUE(level.isStart);
    }
    CityEscapeComponent& Chase() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        return *CurrentScenesComponentSystem::CurrentScene(*client)->GetComponent<CityEscapeComponent>();
    }
};

TEST_F(ChaseTerminalSessionTest, TheMeterFillsIsOfferedIsWonAndSurvivesARestart) {
    const int32_t level = CityEscapeHelper::TbCityEscapeConfig().FeatureId;
    EXPECT_EQ(ChaseEntry(), "chase -") << "below the chase level";
    Run("CreateItem " + std::to_string(1000 + level));
    Run("wait 1");
    Run("drag \"Frame level " + std::to_string(level) + "\" car");
    Run("wait 1");
    EXPECT_EQ(ChaseEntry(), "chase 0/100");
    const std::string oneMerge = "chase " + std::to_string(CityEscapeHelper::TbCityEscapeConfig().MergeProgress) + "/100";

    // Two parts merged on the board.
    Run("CreateItem 3001");
    Run("CreateItem 3001");
    Run("wait 1");
    Run("drag \"cell 1\" \"cell 2\"");
    Run("wait 1");
    EXPECT_EQ(ChaseEntry(), oneMerge) << front->Screen();

    const std::string offered = Run("ShowEscapeEnter");
    EXPECT_NE(offered.find("chase offered: level 1, meter 100/100"), std::string::npos) << offered;
    EXPECT_EQ(ChaseEntry(), "chase ready");
    EXPECT_TRUE(CityEscapeComponentSystem::CanEnter(Chase()));

    // Completed only while it runs.
    EXPECT_NE(front->Execute("CompleteEscape").why.find("no chase is running"), std::string::npos);
    EnterAndStart();
    const std::string won = Run("CompleteEscape");
    EXPECT_NE(won.find("chase level 1 won; level 2 is next, meter 0/100"), std::string::npos) << won;
    Run("wait 4"); // the finish leads back to the idle world
    EXPECT_EQ(ChaseEntry(), "chase 0/100");
    EXPECT_EQ(Chase().currentId, 2);

    Run("CreateItem 3001");
    Run("CreateItem 3001");
    Run("wait 1");
    Run("drag \"cell 1\" \"cell 3\""); // cell 2 holds the first merge's part
    Run("wait 1");
    ASSERT_EQ(ChaseEntry(), oneMerge) << front->Screen();

    Run("quit");
    front.reset(); // the front end goes before the host it hooks into
    game.Shutdown();
    ASSERT_TRUE(Start());
    EXPECT_EQ(ChaseEntry(), oneMerge) << front->Screen();
    EXPECT_EQ(Chase().currentId, 2);
    EXPECT_TRUE(CityEscapeComponentSystem::Get(Chase(), 1)->isComplete);
}

TEST_F(ChaseTerminalSessionTest, WithoutAChaseTheCommandsSayWhy) {
    // A current scene without the chase, as a save from before it would be loaded into a scene
    // whose start-up did not make one.
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    CurrentScenesComponentSystem::CurrentScene(*client)->RemoveComponent<CityEscapeComponent>();
    for (const char* command : {"ShowEscapeEnter", "CompleteEscape"}) {
        const TerminalFrontEnd::Result result = front->Execute(command);
        EXPECT_FALSE(result.ok) << command;
        EXPECT_NE(result.why.find("no chase: the current scene has none"), std::string::npos) << command << ": " << result.why;
    }
    EXPECT_EQ(ChaseEntry(), "chase -");
}

} // namespace
