#pragma once
// The whole game booted with the flying gifts' events recorded, their rows replaceable in the
// running game.
#include "ads/FlyingObjectComponent.h"
#include "support/FeatureGame.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FlyingTest {

// "appear 1", "box 1", "start 1", "stop 1" by row id.
std::vector<std::string>& Trace();
int Count(const std::string& entry);

// A gift row of that kind, Id equal to its kind.
Quarvel::DocFlyingObject Row(Quarvel::EFlyingObjectType type, float value, float rewardValue, bool hasValue = true,
                             bool hasRewardValue = true);

class FlyingFixture : public TestSupport::FeatureFixture {
protected:
    void SetUp() override;

public:
    bool Start() override;
    // New gifts made from these rows in place of the scene's.
    Quarvel::FlyingObjectComponent& Fresh(const std::vector<Quarvel::DocFlyingObject>& rows);
    Quarvel::FlyingObjectComponent& Gifts();
    Quarvel::FlyingObject& Gift(Quarvel::EFlyingObjectType type);
    // Opens the gate (the spawn timer starts).
    void Unlock() { ASSERT_TRUE(Quarvel::FlyingObjectComponentSystem::Activate(Gifts(), 100)); }
    // Shows or hides a window registered under the stage selection's name.
    void StageSelect(bool shown);
    // Every empty cell of the board takes a box, so no cell is left.
    void FillBoard();
};

} // namespace FlyingTest
