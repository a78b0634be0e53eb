#pragma once
// The whole game booted with the side-bar boosts' events recorded, and the boost rows replaceable
// in the running game.
#include "ads/SideBarAdComponent.h"
#include "support/FeatureGame.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SideBarTest {

// "start 1", "stop 1", "free stop 1", "reappear 1", "reset 1" by row id; "tap" and "tap anim".
std::vector<std::string>& Trace();
int Count(const std::string& entry);

// A boost row on the shipped gates (double income 8, auto tap 9).
Quarvel::DocSideBarAd Row(Quarvel::ESideBarAdType type, int32_t daily, int32_t free, int32_t freeSeconds, int32_t coolSeconds,
                          int32_t paidSeconds, float value = 2.0f);

class SideBarFixture : public TestSupport::FeatureFixture {
protected:
    void SetUp() override;

public:
    bool Start() override;
    // New boosts made from these rows in place of the scene's.
    Quarvel::SideBarAdComponent& Fresh(const std::vector<Quarvel::DocSideBarAd>& rows);
    Quarvel::SideBarAdComponent& Boosts();
    Quarvel::SideBarAd& Entry(Quarvel::ESideBarAdType type);
    // Opens the gate and lets its 5 s pass.
    void Unlock(Quarvel::SideBarAd& entry);
    void Midnight();
    static int64_t Rest(const Quarvel::SideBarAd& entry) { return entry.actionTimer->restTime; }
};

} // namespace SideBarTest
