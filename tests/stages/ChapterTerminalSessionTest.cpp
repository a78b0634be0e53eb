// The race gate played through the terminal: a part of the gate's level made on the board and
// dragged onto the car opens the races, the currency bar shows the fuel counter and the refill
// starts; after a restart the counter is still there.
#include "cars/EquipmentHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"
#include "support/TerminalGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

class ChapterTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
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
    // The screen's line that holds `part`, or the empty text.
    std::string LineWith(const std::string& part) {
        const std::string screen = front->Screen();
        const size_t at = screen.find(part);
        if (at == std::string::npos) return {};
        const size_t start = screen.rfind('\n', at) + 1;
        return screen.substr(start, screen.find('\n', at) - start);
    }
    ChapterComponent& Chapters() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        return *CurrentScenesComponentSystem::CurrentScene(*client)->GetComponent<ChapterComponent>();
    }
};

TEST_F(ChapterTerminalSessionTest, APartOfTheGatesLevelOpensTheRacesAndTheFuelCounterStays) {
    const Tables& tables = *TableConfigComponent::Instance->tables;
    const int32_t level = tables.TbFeature.Get(tables.TbRaceConfig.RaceFeatureId).Params.at(0);
    ASSERT_FALSE(ChapterComponentSystem::IsActive(Chapters()));
    const std::string before = front->Screen();
    Run("CreateItem " + std::to_string(1000 + level));
    Run("wait 1");
    Run("drag \"Frame level " + std::to_string(level) + "\" car");
    Run("wait 1");
    ASSERT_EQ(EquipmentHelper::GetActiveFeatureEquipLevel(UnitHelper::GetMyCar(*ClientSceneManagerComponentSystem::Get(1))), level);
    EXPECT_TRUE(ChapterComponentSystem::IsActive(Chapters()));
    EXPECT_TRUE(PetrolComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1))->isActive);
    EXPECT_EQ(LineWith("physical strength bar"), "  physical strength bar 5/5") << front->Screen();
    EXPECT_EQ(before.find("physical strength bar"), std::string::npos) << "no counter before the races open";

    // A race's petrol paid: the refill counts down, on the bar and in the status line.
    Stage& first = *ChapterSystem::GetCurrent(*ChapterComponentSystem::GetCurrent(Chapters()));
    ASSERT_TRUE(StageSystem::Cost(first));
    Run("wait 1");
    EXPECT_EQ(LineWith("physical strength bar"), "  physical strength bar 4/5") << front->Screen();
    EXPECT_NE(LineWith("== frame").find("fuel 4/5 ("), std::string::npos) << LineWith("== frame");
    // The first opponent is a little slower than the car at the gate's level; each race after it
    // is faster than the one before.
    EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
    const float carSpeed = UnitHelper::GetUnitSpeed(current, UnitHelper::GetMyCar(current)->Id);
    const float firstSpeed = SubStageSystem::GetAISpeed(*ChapterComponentSystem::GetCurrentSubStage(Chapters()));
    EXPECT_LT(firstSpeed, carSpeed);
    EXPECT_GT(firstSpeed, 0.9f * carSpeed);
    float previous = 0;
    for (auto& [chapterId, chapter] : Chapters().childDict)
        for (auto& [stageId, stage] : ChapterSystem::GetStageComponent(*chapter)->childDict)
            for (auto& [subId, sub] : stage->childDict) {
                EXPECT_GT(SubStageSystem::GetAISpeed(*sub), previous) << subId;
                previous = SubStageSystem::GetAISpeed(*sub);
            }

    front.reset(); // the front end goes before the host it hooks into
    game.Shutdown();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(ChapterComponentSystem::IsActive(Chapters()));
    EXPECT_EQ(LineWith("physical strength bar"), "  physical strength bar 4/5") << front->Screen();
    EXPECT_NE(LineWith("== frame").find("fuel 4/5 ("), std::string::npos) << "the refill resumes: " << LineWith("== frame");
}

} // namespace
