#pragma once
// The fixture of the board tests: the core with the save, start-up, tables, blocks, merge board
// and cars registered; a save file in a temporary folder; a player unit (with its board) in the
// current scene of a client scene. The tables may be replaced before a boot, and Reboot writes
// the save, tears the game down and boots it again on the written file.
#include "blocks/items/Item.h"
#include "cars/Unit.h"
#include "core/AEvent.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MergeTest {

using Ids = std::vector<int32_t>;
using Strings = std::vector<std::string>;

// What the event recorders saw, in order: "<event> <cell ids or level>".
std::vector<std::string>& Trace();
// While set, the awaited merge and add events wait for OpenGates().
void HoldAwaitedEvents(bool hold);
void OpenGates();
// Opens the oldest waiting gate only.
void OpenOneGate();
// The next awaited merge event fails in its handler.
void FailNextMerge(bool fail);

class MergeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots on these tables from now on (the shipped ones by default).
    void UseTables(std::vector<Platform::ResourceFile> assets);
    // The shipped tables with the cell rows edited.
    std::vector<Platform::ResourceFile> GridRows(const std::function<void(std::vector<Quarvel::DocMergeGrid>&)>& edit);
    // A new game on these tables, with an empty save folder.
    void Fresh(std::vector<Platform::ResourceFile> assets);
    void Reboot();
    // The raw bytes of the save file as written now.
    std::vector<uint8_t> SaveBytes();

public:
    Quarvel::EntityScene& Client() { return *client; }
    Quarvel::EntityScene& Current() { return *current; }
    Quarvel::Unit& Player() { return *player; }
    Quarvel::MergeGridComponent& Board();
    Quarvel::MergeLevelComponent& Level();
    const Quarvel::Tables& Tables();
    Quarvel::MergeGrid& Cell(int32_t id);
    double Money();
    void SetMoney(double value);
    // A part of that id in the cell, priced as given.
    Quarvel::Item& Put(int32_t cellId, int32_t itemId, double price = 0);
    // The item ids of the board's cells in order, 0 for an empty cell, -1 for a locked one.
    std::vector<int32_t> Layout();
    // Layout of the six cells a fresh board opens.
    std::vector<int32_t> Row6();
    Quarvel::Ref<Quarvel::MergeGrid> R(int32_t id) { return Quarvel::Ref<Quarvel::MergeGrid>(Cell(id)); }
    int ErrorsLogged() const;

protected:
    Platform::LogCapture log;
    int expectedErrors = 0;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::Unit* player = nullptr;

private:
    void Boot();
    std::optional<TestSupport::TempFolder> dir;
    std::vector<Platform::ResourceFile> assets_;
};

// Table sets made from the shipped rows.
std::vector<Platform::ResourceFile> WithRows(std::vector<Platform::ResourceFile> base, const std::string& name,
                                             std::vector<uint8_t> bytes);

} // namespace MergeTest
