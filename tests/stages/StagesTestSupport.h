#pragma once
// The whole game booted to the end of its start-up, with every event of the chapters recorded in
// the order it was published.
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"
#include "stages/SubStage.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace StagesTest {

// "win 4 ui", "lose 4", "show 4", "hide 4", "repeat", "break", "active", "cooldown",
// "card start", "card stop", "unlock 1", "select 2"; sub-stages and chapters by row id.
std::vector<std::string>& Trace();
// How many entries of the trace are `entry`.
int Count(const std::string& entry);

// A fresh game on its own save folder, with the event recorder registered.
class StagesGame {
public:
    StagesGame();
    // Boots (or boots again on the same save) and runs the start-up to its end; clears the trace.
    bool Start();
    bool Restart();

    Quarvel::EntityScene& Current();
    Quarvel::ChapterComponent& Chapters();
    Quarvel::Chapter& ChapterOf(int32_t id);
    Quarvel::Stage& StageOf(int32_t id);     // by TbStage row id, in any chapter
    Quarvel::SubStage& SubOf(int32_t id);    // by TbSubStage row id
    // A race of the sub-stage started and ended.
    void WinRace(Quarvel::SubStage& sub);
    void LoseRace(Quarvel::SubStage& sub);
    // Wins every sub-stage of the stage in chain order, ending every cool-down after each race.
    void CompleteStage(Quarvel::Stage& stage);
    // Ends the cool-down of every stage.
    void FinishAllCoolDowns();
    // Frames of one second each.
    void Seconds(int n) { game.RunFrames(n * 60); }

    TestSupport::HeadlessGame game;
};

class StagesFixture : public ::testing::Test, public StagesGame {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
};

} // namespace StagesTest
