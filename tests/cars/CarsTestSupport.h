#pragma once
// The fixture of the unit tests: the core with the save, start-up, tables, blocks and cars
// registered; a save file in a temporary folder; a unit table whose player and car rows have
// scales and stats of their own, and a part of speed share 3 (FastPartId); the root scene with the unit cache, a client scene (zone 1)
// with its PlayerComponent from the save database, and a current scene with a UnitComponent.
// Reboot writes the save, tears the game down and boots it again on the written file.
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/AEvent.h"
#include "core/DBComponent.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/PlayerComponent.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CarsTest {

// Rows of the test unit table that differ from the shipped one.
inline constexpr int32_t CarId = 101;
inline constexpr int32_t MissingUnitId = 999999;
// A shock absorber whose speed share is 3 in the test tables.
inline constexpr int32_t FastPartId = 8401;
// The top wheels, which merge into a frame in the test tables.
inline constexpr int32_t CrossKindPartId = 3012;

// The test tables: the shipped ones with the rows above.
const std::vector<Platform::ResourceFile>& TestAssets();

// What the handlers saw, in order: "<event> <unit id>".
std::vector<std::string>& Trace();
// The events as published, for their `data`.
std::vector<Quarvel::Ref<Quarvel::Unit>>& Published();
// While set, the before-dead handler waits for the test to open its gate.
void HoldBeforeDead(bool hold);
void OpenBeforeDead();
// The same gate holds the awaited add and exchange handlers of the equipment events.
inline void HoldAwaitedEvents(bool hold) { HoldBeforeDead(hold); }
inline void OpenAwaitedEvents() { OpenBeforeDead(); }

class CarsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the save, shuts the game down and boots it on the same folder.
    void Reboot();
    // The tables the game boots with.
    virtual std::vector<Platform::ResourceFile> Assets() const { return TestAssets(); }

public:
    Quarvel::EntityScene& Root();
    Quarvel::EntityScene& Client() { return *client; }
    Quarvel::EntityScene& Current() { return *current; }
    Quarvel::UnitComponent& Units() { return *units; }
    Quarvel::PlayerComponent& Player() { return *Client().GetComponent<Quarvel::PlayerComponent>(); }
    Quarvel::DBComponent& Db() { return *Quarvel::DBComponent::Instance; }
    const Quarvel::Tables& Tables();
    // The full names of the unit's components in their order.
    static std::vector<std::string> ComponentNames(const Quarvel::Entity& entity);

protected:
    Platform::LogCapture log;
    int expectedErrors = 0; // errors the test means to cause
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::UnitComponent* units = nullptr;

private:
    void Boot();
    std::optional<TestSupport::TempFolder> dir; // the save folder
};

} // namespace CarsTest
