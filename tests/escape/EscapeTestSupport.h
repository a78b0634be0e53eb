#pragma once
// The whole game booted to the end of its start-up, with every event of the chase recorded in
// the order it was published, and the car's frame part set at will.
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "core/KivTask.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace EscapeTest {

// "show 1", "hide 1", "win 1", "lose 1", "entry 100 offered", "entry 0 withdrawn", "progress 35";
// levels by row id, the meter as it stood when the event was handled.
std::vector<std::string>& Trace();
int Count(const std::string& entry);

// While above 0, a handler of ShowCityEscapeEvent waits that many ms of the unscaled clock.
int64_t& ShowHoldMs();

class EscapeGame {
public:
    EscapeGame();
    // Boots (or boots again on the same save) and runs the start-up to its end; clears the trace.
    bool Start();
    bool Restart();

    Quarvel::EntityScene& Current();
    Quarvel::CityEscapeComponent& Chase();
    Quarvel::CityEscape& Level(int32_t id);
    Quarvel::Unit& Car();
    // Puts a new frame part of that level into the car's frame slot; -1 empties the slot.
    void FitFrame(int32_t level);
    // The number of car units of that config id in the scene's units.
    int UnitsOf(int32_t configId);
    int32_t FeatureLevel();
    void Seconds(int n) { game.RunFrames(n * 60); }

    TestSupport::HeadlessGame game;
};

class EscapeFixture : public ::testing::Test, public EscapeGame {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
};

} // namespace EscapeTest
