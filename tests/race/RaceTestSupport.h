#pragma once
// The whole game booted to the end of its start-up, with the race's events recorded, and tables
// edited from the shipped ones: swapped into the running game, or written to a data folder for a
// restart.
#include "race/RaceComponent.h"
#include "race/RankingComponent.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RaceTest {

// "show 1", "hide 1", "win 1", "lose 1", "active", "cooldown", "claim 1", "rank reward 2",
// "perfect active", "perfect unlock"; races and steps by row id.
std::vector<std::string>& Trace();
int Count(const std::string& entry);

// Asset name ("tbrank") to its new bytes.
using Edits = std::map<std::string, std::vector<uint8_t>>;

template <class Row>
std::vector<uint8_t> Asset(const std::vector<Row>& rows);
template <class Row>
std::vector<uint8_t> Asset(const Row& row) { return Asset(std::vector<Row>{row}); }

// The shipped data folder with some tables replaced.
class EditedData {
public:
    explicit EditedData(const Edits& edits);
    const std::string& Path() const { return folder_.Path(); }

private:
    TestSupport::TempFolder folder_{"vorlane-race-data"};
};

class RaceGame {
public:
    RaceGame();
    bool Start();
    bool Restart();
    // Shuts down and starts again on another data folder.
    bool RestartOn(const EditedData& data);
    // Replaces tables of the running game; the replaced ones stay alive until the process ends.
    void UseTables(const Edits& edits);

    Quarvel::EntityScene& Client();
    Quarvel::EntityScene& Current();
    Quarvel::RaceComponent& Races();
    Quarvel::RankingComponent& Board();
    // A fresh board made from the tables now in use, in place of the player's.
    Quarvel::RankingComponent& NewBoard();
    // The series' cars among the current scene's units.
    int SeriesCars() const;
    void Seconds(int n) { game.RunFrames(n * 60); }

    TestSupport::HeadlessGame game;
};

class RaceFixture : public ::testing::Test, public RaceGame {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
};

const Quarvel::Tables& T();
// The shipped rows, read once.
const Quarvel::Tables& Shipped();

} // namespace RaceTest

#include "support/TableAssets.h"

template <class Row>
std::vector<uint8_t> RaceTest::Asset(const std::vector<Row>& rows) {
    return TestSupport::AssetOf(rows);
}
