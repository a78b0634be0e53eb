// The way into a chase played through the terminal: the console offers the chase, the race button
// opens the chapter map whose "Map:" section lists the entry, the entry opens the matching window,
// the rivals turn matched and Go takes the player onto the road; the lane slider is dragged to
// both sides, the places and the score are read, the console skips to the finish and the result
// window's Next leads back to the idle world.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "blocks/items/BagHelper.h"
#include "cars/UnitHelper.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/BaseCar.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "support/TerminalGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

class ChaseEntryTerminalSession : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        Take();
    }
    void TearDown() override { front.reset(); }
    std::string Script(const std::vector<std::string>& lines) {
        TerminalFrontEnd::RunOptions run;
        run.script = lines;
        run.realTime = false;
        std::atomic<bool> stop{false};
        EXPECT_EQ(front->Run(run, stop), 0);
        return Take();
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
    static CityEscape& Level() { return *CityEscapeComponentSystem::GetCurrent(*Current().GetComponent<CityEscapeComponent>()); }
    // The lines from the one starting with `heading` to the next that is not indented.
    std::string Section(const std::string& heading) {
        const std::string screen = "\n" + front->Screen();
        size_t at = screen.rfind("\n" + heading);
        if (at == std::string::npos) return {};
        size_t next = screen.find('\n', at + 1);
        while (next != std::string::npos && screen.compare(next + 1, 2, "  ") == 0) next = screen.find('\n', next + 1);
        return screen.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    }
    static bool HasLine(const std::string& text, const std::string& pattern) { return std::regex_search(text, std::regex("(^|\n)  " + pattern + "(\n|$)")); }
};

TEST_F(ChaseEntryTerminalSession, OfferedEnteredMatchedDrivenSkippedAndBackInTheWorld) {
    const Tables& tables = *TableConfigComponent::Instance->tables;
    // A frame part that opens the races, which is past the chase's own level.
    const int32_t frame = tables.TbFeature.Get(tables.TbRaceConfig.RaceFeatureId).Params.at(0);
    ASSERT_GE(frame, CityEscapeHelper::TbCityEscapeConfig().FeatureId);
    // A seed whose rivals leave the lanes free now and then: a car beside holds the player's lane.
    RandomGenerator::SetSeed(3);
    Script({"CreateItem " + std::to_string(1000 + frame), "wait 1", "drag \"Frame level " + std::to_string(frame) + "\" car", "wait 1"});
    const std::string offered = Script({"ShowEscapeEnter"});
    EXPECT_NE(offered.find("chase offered: level 1"), std::string::npos) << offered;

    Script({"press Race", "wait 2"});
    const std::string name = "Night Run";
    std::string map = Section("Map:");
    ASSERT_TRUE(HasLine(map, "[0-9]+\\) " + name)) << "the chase entry is a control of the map\n" << front->Screen();

    Script({"press \"" + name + "\"", "wait 0.5"});
    std::string match = Section("Normal: UI_EscapeMatch");
    ASSERT_FALSE(match.empty()) << front->Screen();
    EXPECT_TRUE(HasLine(match, "Matching")) << match;
    EXPECT_FALSE(HasLine(match, "[0-9]+\\) Go")) << "Go waits for the rivals\n" << match;
    EXPECT_TRUE(HasLine(match, "[0-9]+\\) Matching \\(disabled\\)")) << "the grey Go does nothing\n" << match;
    Script({"wait 5"});
    match = Section("Normal: UI_EscapeMatch");
    EXPECT_FALSE(HasLine(match, "Matching")) << "every rival matched\n" << match;
    ASSERT_TRUE(HasLine(match, "[0-9]+\\) Go")) << match;

    CityEscape& level = Level();
    // The rivals' units as they stand: one drawn anew comes from the pool with a new instance id.
    std::vector<int64_t> matched;
    for (const Ref<Unit>& rival : level.npcList) matched.push_back(rival->InstanceId());
    Script({"press Go", "wait 2"});
    ASSERT_TRUE(level.isShow) << front->Screen();
    EXPECT_EQ(front->Screen().find("UI_EscapeMatch"), std::string::npos) << front->Screen();
    EXPECT_EQ(front->Screen().find("Map:"), std::string::npos) << "the chapter map went with the switch\n" << front->Screen();
    Script({"wait 5"});
    CityEscapeManager* manager = CityEscapeViewSystem::Of(&level)->cityEscapeManager.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isStart) << "the countdown started the cars";
    // The road has the rivals the window matched, in their order: Go draws none anew.
    std::vector<int64_t> racing;
    for (const Ref<Unit>& rival : level.npcList) racing.push_back(rival->InstanceId());
    EXPECT_EQ(racing, matched);
    std::vector<int64_t> onRoad;
    for (BaseCar* car : manager->cars)
        if (car != manager->playerController) onRoad.push_back(car->GetUnit()->InstanceId());
    std::sort(onRoad.begin(), onRoad.end());
    std::sort(racing.begin(), racing.end());
    EXPECT_EQ(onRoad, racing);

    // The lane slider to either side, each once no car beside holds the lane; the car follows.
    PlayerController* car = manager->playerController;
    for (const char* side : {"0", "1"}) {
        SCOPED_TRACE(side);
        for (int i = 0; i < 100 && !car->canChangeLine; ++i) Script({"wait 0.25"});
        ASSERT_TRUE(car->canChangeLine) << front->Screen();
        const TerminalFrontEnd::Result slid = front->Execute(std::string("slide ES_TrackHandle ") + side);
        ASSERT_TRUE(slid.ok) << slid.why;
        Script({"wait 1"});
        const std::string lane = side[0] == '0' ? "left" : "right";
        EXPECT_TRUE(std::regex_search(Section("Chase:"), std::regex("\\) you [0-9]+ m " + lane + " lane"))) << Section("Chase:");
    }
    // A speed-up prop from the bag, used as the chase window's speed-up button uses it (the
    // button itself is not on screen yet).
    const std::string given = Script({"GetSpeedUpItem 1"});
    ASSERT_TRUE(BagHelper::Use(Current(), tables.TbItemConfig.SpeedUpItemId, *UnitHelper::GetMyCar(Current()))) << given;
    const float boost = car->SpeedUpResetTime();
    EXPECT_GT(boost, 0) << "the speed-up runs";
    Script({"wait 1"});
    EXPECT_LT(car->SpeedUpResetTime(), boost) << "and counts down with the chase";

    const std::string chase = Section("Chase:");
    EXPECT_TRUE(std::regex_search(chase, std::regex("^Chase: " + name + " [0-9]+/[0-9]+ m [0-9.]+ s"))) << chase;
    for (const char* place : {"1\\) ", "2\\) ", "3\\) ", "4\\) "}) EXPECT_TRUE(std::regex_search(chase, std::regex(std::string("\n  ") + place))) << chase;
    EXPECT_TRUE(std::regex_search(chase, std::regex("\n  [1-4]\\) you [0-9]+ m (left|right) lane"))) << chase;
    const int32_t score = manager->playerController->totalScore;

    const int32_t id = level.configId;
    const std::string skipped = Script({"SkipEscape"});
    EXPECT_NE(skipped.find("chase level " + std::to_string(id) + " skipped to its finish"), std::string::npos) << skipped;
    EXPECT_TRUE(level.isComplete);
    EXPECT_GE(manager->playerController->totalScore, score);
    Script({"wait 4", "wait 4", "wait 4", "wait 4"});
    UIEscapeJieSuan* result = UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>());
    ASSERT_NE(result, nullptr) << front->Screen();
    for (int i = 0; i < 40 && (result->rolling || !HasLine(front->Screen(), "[0-9]+\\) Next")); ++i) Script({"wait 1"});
    ASSERT_TRUE(HasLine(front->Screen(), "[0-9]+\\) Next")) << front->Screen();
    Script({"press Next", "wait 4"});
    const std::string back = front->Screen();
    EXPECT_FALSE(level.isShow) << back;
    EXPECT_NE(back.find("Normal: UI_Main"), std::string::npos) << back;
    EXPECT_NE(back.find("World:"), std::string::npos) << back;
    EXPECT_EQ(back.find("Chase:"), std::string::npos) << back;
    EXPECT_EQ(back.find("Map:"), std::string::npos) << back;
}

} // namespace
