#pragma once
// The fixture of the idle world tests: the whole game registered, the shipped tables (or edited
// ones), a save in a temporary folder, a client and a current scene with the player and the
// world component; events of the idle world recorded in order.
#include "cars/Unit.h"
#include "core/EntityScene.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace WorldTest {

// "<event> <detail>" of each idle world event, in order.
std::vector<std::string>& Trace();
// The incomes of the payment events, in order.
std::vector<double>& Incomes();
int Count(const std::string& prefix);

// The shipped tables with the idle configuration edited.
std::vector<Platform::ResourceFile> IdleConfig(const std::function<void(Quarvel::DocIdleConfig&)>& edit);
// The shipped tables with the petrol configuration edited.
std::vector<Platform::ResourceFile> PetrolConfig(const std::function<void(Quarvel::DocPetrolConfig&)>& edit);
// The shipped tables with the offline-revenue (and, when given, the idle) configuration edited.
std::vector<Platform::ResourceFile> OfflineConfig(const std::function<void(Quarvel::OfflineRevenueConfig&)>& edit,
                                                  const std::function<void(Quarvel::DocIdleConfig&)>& idle = {});
// The shipped tables with the world tables replaced.
std::vector<Platform::ResourceFile> WorldRows(std::vector<Quarvel::WorldConfig::DocWorld> worlds,
                                              std::vector<Quarvel::WorldConfig::DocWorldEnvironment> environments,
                                              int32_t startId,
                                              const std::function<void(Quarvel::WorldConfig::DocWorldConfig&)>& edit = {});

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A new game on these tables, with an empty save folder.
    void Fresh(std::vector<Platform::ResourceFile> assets);
    // Saves, tears down and boots again on the file (on other tables when given).
    void Reboot(std::optional<std::vector<Platform::ResourceFile>> assets = std::nullopt);
    std::vector<uint8_t> SaveBytes();

    Quarvel::EntityScene& Client() { return *client; }
    Quarvel::EntityScene& Current() { return *current; }
    Quarvel::WorldComponent& Worlds();
    Quarvel::IdleInComeComponent& InCome();
    Quarvel::IdleTapComponent& Tap();
    Quarvel::PetrolComponent& Petrol();
    Quarvel::World& CurrentWorld();
    const Quarvel::Tables& Tables();
    double Money();
    void SetMoney(double value);
    // Runs the game's frame `n` times with a frame delta of `seconds`.
    void Frames(int n, double seconds);
    // Opens the tap gate without its tip timer's clock mattering.
    void OpenTapGate();

protected:
    Platform::LogCapture log;
    int expectedErrors = 0;
    int expectedWarnings = -1; // not checked when negative
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::Unit* player = nullptr;

private:
    void Boot();
    std::optional<TestSupport::TempFolder> dir;
    std::vector<Platform::ResourceFile> assets_;
};

} // namespace WorldTest
