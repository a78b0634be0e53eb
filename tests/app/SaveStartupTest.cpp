// The save as the whole game meets it: a damaged player record, a file the player may not read,
// a run that never managed to save.
#include "app/Boot.h"
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "platform/FileStore.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;
namespace fs = std::filesystem;

namespace {

// The player units of the running game's current scene.
std::vector<Unit*> PlayerUnits() {
    // Any missing link on the way (client scene, current scene, unit component, child list) gives
    // an empty list, so a caller's size check fails cleanly instead of the walk going through a
    // null pointer.
    std::vector<Unit*> players;
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    auto* units = current == nullptr ? nullptr : current->GetComponent<UnitComponent>();
    if (units == nullptr || units->ChildrenOrNull() == nullptr) return players;
    for (Entity* child : *units->ChildrenOrNull())
        if (auto* unit = dynamic_cast<Unit*>(child); unit != nullptr && unit->unitType == UnitType::Player)
            players.push_back(unit);
    return players;
}

// Directory iteration has no defined order; sorting lets two listings be compared with ==.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The save is damaged once, then started three times: start 0 meets the damage, and the two later
// ones load what the shutdown before them saved.
TEST(SaveStartupTest, ADamagedPlayerTagStillStartsWithOnePlayerAndKeepsItAcrossRestarts) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.Shutdown();
    // The player unit's tag 5001 (FA 89 13, three members) turned into the time cycle's 9004,
    // a class of the same layout.
    std::vector<uint8_t> file = *FileStore::Read(game.SaveFilePath());
    // The tag's two bytes are little-endian: 0x89 + 0x13 * 256 = 5001, and the 0x2C, 0x23 written
    // below give 44 + 35 * 256 = 9004. The leading FA and the member count 3 stay, so the file
    // keeps its length and only the class changes.
    const std::vector<uint8_t> unitTag{0xFA, 0x89, 0x13, 3};
    auto at = std::search(file.begin(), file.end(), unitTag.begin(), unitTag.end());
    // Must stop the test here: writing through the end iterator would be undefined.
    ASSERT_NE(at, file.end());
    at[1] = 0x2C;
    at[2] = 0x23;
    ASSERT_TRUE(FileStore::Write(game.SaveFilePath(), file));

    // Set by start 0 and compared by the later starts, so it lives outside the loop.
    int64_t playerId = 0;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + " after the damage");
        // The error counts below then cover this start alone.
        game.Log().Clear();
        ASSERT_TRUE(game.Boot());
        std::vector<Unit*> players = PlayerUnits();
        // An assertion rather than an expectation, since the lines below index players[0].
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0], UnitHelper::GetMyUnit(*ClientSceneManagerComponentSystem::Get(1)));
        if (start == 0) {
            // The damage is reported by one error of each kind at the first start; the later
            // starts must log no error, which shows that the repaired state was saved.
            EXPECT_EQ(game.Log().Count(LogLevel::Error, "damaged save entry"), 1);
            EXPECT_EQ(game.Log().Count(LogLevel::Error, "does not fit together"), 1);
            playerId = players[0]->Id;
        } else {
            EXPECT_EQ(players[0]->Id, playerId) << "a new player was made";
            EXPECT_EQ(game.Log().Count(LogLevel::Error), 0);
        }
        game.Shutdown();
    }
}

// Both the folder's names and the slot's bytes are taken before the refusal and compared after it,
// so a renamed, added or rewritten file would show.
TEST(SaveStartupTest, ASaveThePlayerMayNotReadStopsTheStartAndIsLeftAlone) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.Shutdown();
    const std::vector<std::string> before = FilesIn(game.SaveFolder());
    const std::vector<uint8_t> slot = *FileStore::Read(game.SaveFilePath());

    // Refused before the boot, so that loading the existing save is what fails.
    FileStore::DenyAccess(true);
    EXPECT_FALSE(game.Boot());
    EXPECT_EQ(game.Log().Count(LogLevel::Error, game.SaveFilePath() + " may not be read"), 1);
    // Shut down while access is still denied: a save tried here would fail and turn
    // EverySaveFailed true.
    game.Shutdown();
    EXPECT_TRUE(Vorlane::EverySaveFailed() == false) << "nothing was even tried";
    // Access comes back before the comparison, because the slot is read through the same
    // FileStore.
    FileStore::DenyAccess(false);
    EXPECT_EQ(FilesIn(game.SaveFolder()), before);
    EXPECT_EQ(*FileStore::Read(game.SaveFilePath()), slot);
}

// Two runs on one folder: the first writes its saves, the second has its only save refused. The
// second result also shows that successes of an earlier run don't count for the next.
TEST(SaveStartupTest, ARunIsFailedOnlyWhenEverySaveItTriedFailed) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.Shutdown(); // the first start's save and the quit's were written
    EXPECT_FALSE(Vorlane::EverySaveFailed());

    ASSERT_TRUE(game.Boot()); // loads, writes nothing
    // Denied only after the boot, which still has to read the save.
    FileStore::DenyAccess(true);
    game.Shutdown(); // the quit's save, refused
    FileStore::DenyAccess(false);
    EXPECT_TRUE(Vorlane::EverySaveFailed());
}

// ParseFlags returns nothing when the start may go on, and otherwise the status to exit with: 2
// for a bad flag or value, 0 for --help.
TEST(SaveStartupTest, BadFlagsStopWithStatusTwo) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;
    };
    // Zero frames is a valid count, while a negative one, trailing letters, a missing value and an
    // empty folder name are refused.
    const Case cases[] = {
        {{"--frames", "10"}, std::nullopt},
        {{"--frames", "0"}, std::nullopt},
        {{"--frames", "99999999999999999999"}, 2}, // past the range of a long
        {{"--frames", "-1"}, 2},
        {{"--frames", "12x"}, 2},
        {{"--frames"}, 2},
        {{"--save-dir", ""}, 2},
        {{"--data", ""}, 2},
        {{"--save-dir", "somewhere"}, std::nullopt},
        {{"--nonsense"}, 2},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        // The program name takes the first place, as in main, so a lone "--frames" is passed with
        // a count of 2.
        std::vector<const char*> argv{"vorlane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        // The quotes keep an empty value visible in a failure message, as ''.
        for (const char* a : c.args) shown += std::string(" '") + a + "'";
        Vorlane::BootOptions options;
        EXPECT_EQ(Vorlane::ParseFlags(static_cast<int>(argv.size()), argv.data(), options), c.status) << shown;
    }
    // The largest 64-bit signed value must pass and arrive unchanged, next to the twenty-digit one
    // refused above; a second flag after it must still be parsed.
    Vorlane::BootOptions options;
    const char* argv[] = {"vorlane", "--frames", "9223372036854775807", "--save-dir", "s"};
    EXPECT_EQ(Vorlane::ParseFlags(5, argv, options), std::nullopt);
    EXPECT_EQ(options.frames, 9223372036854775807L);
    EXPECT_EQ(options.saveDir, "s");
}
