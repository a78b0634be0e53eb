// The saved chase: its bytes, a restart, and a save loaded against chase tables that changed.
#include "EscapeTestSupport.h"

#include "core/PackHelper.h"
#include "escape/CityEscapeHelper.h"
#include "core/SaveFormat.h"
#include "platform/Log.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Quarvel;
using namespace EscapeTest;
using TestSupport::ByteBuilder;
namespace fs = std::filesystem;

namespace {

// A data folder that is the shipped one but for the chase levels.
class EditedData {
public:
    // Everything outside Configs is copied, while Configs is built anew as a real folder of links
    // to the shipped tables. Only the chase table is written as a file of its own, so the write
    // can't reach the shipped one through a link.
    explicit EditedData(const std::vector<DocCityEscape>& levels) {
        const fs::path shipped(TestSupport::DataDir());
        const fs::path root(folder_.Path());
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Configs")
                fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
        fs::create_directories(root / "Configs");
        for (const auto& entry : fs::directory_iterator(shipped / "Configs")) {
            const std::string name = entry.path().filename().string();
            if (name == "tbcityescape.bytes") {
                const std::vector<uint8_t> bytes = TestSupport::AssetOf(levels);
                // The stream is a temporary, so the file is flushed and closed at the end of this
                // statement, before a game reads it.
                std::ofstream(root / "Configs" / name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            } else {
                fs::create_symlink(entry.path(), root / "Configs" / name);
            }
        }
    }
    const std::string& Path() const { return folder_.Path(); }

private:
    TestSupport::TempFolder folder_{"vorlane-chase-data"};
};

// The shipped tables are parsed once and kept, but the rows are returned by value, so each case
// edits its own copy.
std::vector<DocCityEscape> Levels() {
    static const std::unique_ptr<const Tables> tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    return tables->TbCityEscape.DataList();
}

// The id must be present, because the search result is dereferenced unchecked. The reference is
// valid only until rows are added or erased.
DocCityEscape& RowOf(std::vector<DocCityEscape>& rows, int32_t id) {
    return *std::find_if(rows.begin(), rows.end(), [id](const DocCityEscape& r) { return r.Id == id; });
}
void Erase(std::vector<DocCityEscape>& rows, int32_t id) {
    rows.erase(std::find_if(rows.begin(), rows.end(), [id](const DocCityEscape& r) { return r.Id == id; }));
}

// The ids come in the dictionary's own order, which the tests compare with the order of the chain,
// not with sorted ids.
std::vector<int32_t> Keys(const CityEscapeComponent& chase) {
    std::vector<int32_t> keys;
    for (const auto& [id, level] : chase.childDict) keys.push_back(id);
    return keys;
}
std::vector<int32_t> Completed(const CityEscapeComponent& chase) {
    std::vector<int32_t> ids;
    for (const auto& [id, level] : chase.childDict)
        if (level->isComplete) ids.push_back(id);
    return ids;
}
// Counts the levels among the child entities instead of in childDict, so a level dropped from the
// dictionary but left in the tree would still be noticed. The cast skips children of other types.
size_t SavedLevels(const CityEscapeComponent& chase) {
    size_t n = 0;
    for (Entity* child : *chase.ChildrenOrNull()) n += dynamic_cast<CityEscape*>(child) != nullptr;
    return n;
}

using ChaseLoadTest = EscapeFixture;

TEST_F(ChaseLoadTest, TheSavedFormRoundTripsByteForByte) {
    CityEscapeComponent& chase = Chase();
    Level(1).isComplete = true;
    chase.currentId = 2;
    chase.curProgress = 35;
    ByteBuilder expected;
    // The leading 6 is the number of members: a null, the current id, the list of three levels,
    // the entity's id, the meter and the offer flag. Each level in turn announces 5 members after
    // its tag.
    expected.Raw({6}).Null().I32(2).I32(3);
    for (const auto& [id, level] : chase.childDict)
        expected.Tag(9066, 5).Null().I32(id).Null().I64(level->Id).Bool(id == 1);
    expected.I64(chase.Id).I32(35).Bool(false);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(chase);
    EXPECT_EQ(bytes, expected.bytes);
    // Reading the bytes and writing them again must give the same bytes, which also catches a
    // member that is written but not read back.
    Ref<CityEscapeComponent> back = PackHelper::Deserialize<CityEscapeComponent>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
    back->Dispose();
}

TEST_F(ChaseLoadTest, FewerMembersKeepTheirDefaultsAndMoreFailTheEntity) {
    const int64_t id = Chase().Id;
    ByteBuilder fewer;
    // Both records stop one or more members early: the chase has 4 of 6, leaving out the meter and
    // the offer flag, and its level 4 of 5, leaving out isComplete.
    fewer.Raw({4}).Null().I32(2).I32(1).Tag(9066, 4).Null().I32(1).Null().I64(id).I64(id);
    Ref<CityEscapeComponent> shortRecord = PackHelper::Deserialize<CityEscapeComponent>(fewer.bytes);
    ASSERT_TRUE(shortRecord);
    EXPECT_EQ(shortRecord->currentId, 2);
    EXPECT_EQ(shortRecord->curProgress, 0);
    EXPECT_FALSE(shortRecord->canShow);
    ASSERT_NE(shortRecord->childrenDB, nullptr);
    ASSERT_EQ(shortRecord->childrenDB->Count(), 1u);
    const CityEscape* level = nullptr;
    for (Entity* child : *shortRecord->childrenDB) level = dynamic_cast<const CityEscape*>(child);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->configId, 1);
    EXPECT_FALSE(level->isComplete);
    shortRecord->Dispose();

    ByteBuilder more;
    // One member more than the type has, 7 for the chase here and 6 for the level below, must
    // throw instead of being skipped.
    more.Raw({7}).Null().I32(2).Null().I64(id).I32(35).Bool(true).I32(9);
    EXPECT_THROW(PackHelper::Deserialize<CityEscapeComponent>(more.bytes), SaveFormatError);
    ByteBuilder moreLevel;
    moreLevel.Raw({6}).Null().I32(1).Null().I64(id).Bool(true).Bool(true);
    EXPECT_THROW(PackHelper::Deserialize<CityEscape>(moreLevel.bytes), SaveFormatError);
}

TEST_F(ChaseLoadTest, ARestartBringsBackTheMeterTheOfferAndTheWonLevels) {
    const struct {
        const char* name;
        int32_t meter;
        bool offered;
    } cases[] = {{"filling", 35, false}, {"offered", 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitFrame(FeatureLevel());
        Level(1).isStart = true;
        CityEscapeSystem::Win(Level(1));
        // Set after Win, so the values saved are the case's own whatever winning does to the meter
        // and the offer.
        Chase().curProgress = c.meter;
        Chase().canShow = c.offered;
        // Starts level 2's run so that its rival unit exists when the game restarts; without it,
        // the checks for absent units below would prove nothing.
        KivTask<> matched = CityEscapeSystem::Match(Ref<CityEscape>(Level(2)));
        ASSERT_TRUE(matched.IsCompleted());
        ASSERT_EQ(UnitsOf(Level(2).DocData().EnemyId), 1);
        ASSERT_TRUE(Restart());
        EXPECT_EQ(Chase().curProgress, c.meter);
        EXPECT_EQ(Chase().canShow, c.offered);
        EXPECT_EQ(Chase().currentId, 2);
        EXPECT_EQ(Chase().maxProgress, 100);
        EXPECT_EQ(Keys(Chase()), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(Completed(Chase()), std::vector<int32_t>{1});
        // The reappear timer and the offer exclude each other: it runs while the meter is still
        // filling and is absent once the chase is offered.
        EXPECT_EQ(WrapRepeatedTimerSystem::HasTimer(*Chase().reappearTimer), !c.offered);
        EXPECT_EQ(CityEscapeComponentSystem::CanEnter(Chase()), c.offered);
        // The run's units are never saved.
        for (int32_t rival : CityEscapeHelper::TbCityEscapeConfig().NpcCarUnitList) EXPECT_EQ(UnitsOf(rival), 0);
        EXPECT_EQ(UnitsOf(Level(2).DocData().EnemyId), 0);
        EXPECT_FALSE(Level(2).enemyUnit);
        // The cases share one game, so the current level goes back to 1 before the next case wins
        // level 1 again.
        Chase().currentId = 1;
    }
}

TEST(ChaseLoadRepairTest, ASaveMeetsChangedTablesWithoutLosingThePlayersPlace) {
    const struct {
        const char* name;
        int32_t savedCurrent;
        std::function<void(std::vector<DocCityEscape>&)> edit;
        std::vector<int32_t> keys;
        std::vector<int32_t> completed;
        int32_t currentId;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a won level's row removed", 3,
         [](std::vector<DocCityEscape>& rows) {
             // Links level 1 straight to level 3 before row 2 goes, so the chain stays whole and
             // only level 2 drops out.
             RowOf(rows, 1).NextId = 3;
             Erase(rows, 2);
         },
         {1, 3}, {1}, 3, {"chase level 2 of the save is no longer on its chain; it is dropped"}},
        {"a level added at the end", 3,
         [](std::vector<DocCityEscape>& rows) {
             // Copied before row 3 is linked to 4, so the new row keeps the old last row's ending.
             // Copied afterwards, it would point to itself.
             DocCityEscape added = RowOf(rows, 3);
             added.Id = 4;
             RowOf(rows, 3).NextId = 4;
             rows.push_back(added);
         },
         {1, 2, 3, 4}, {1, 2}, 3, {}},
        {"a level added between two", 3,
         [](std::vector<DocCityEscape>& rows) {
             // The row is appended last but linked as 1, 4, 2, 3, and the expected keys follow
             // those links, not the row order or the ids. Level 4 is new to the save, so it isn't
             // completed.
             DocCityEscape added = RowOf(rows, 2);
             added.Id = 4;
             added.NextId = 2;
             RowOf(rows, 1).NextId = 4;
             rows.push_back(added);
         },
         {1, 4, 2, 3}, {1, 2}, 3, {}},
        {"the current level's row removed", 3, [](std::vector<DocCityEscape>& rows) {
             // Ends the chain at level 2. The saved place, 3, then has no level, and the chase
             // falls back to level 1 even though that one is already won.
             RowOf(rows, 2).NextId = 0;
             Erase(rows, 3);
         },
         {1, 2}, {1, 2}, 1,
         {"chase level 3 of the save is no longer on its chain; it is dropped",
          "the saved chase level 3 is not on the chain; the chase goes on from level 1"}},
        {"every level removed", 2, [](std::vector<DocCityEscape>& rows) { rows.clear(); }, {}, {}, 2,
         {"chase level 1 of the save is no longer on its chain; it is dropped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EscapeGame g;
        ASSERT_TRUE(g.Start());
        g.Level(1).isComplete = true;
        // Level 2 counts as won only if the saved place is beyond it; the case saved at level 2
        // has only level 1 won.
        g.Level(2).isComplete = c.savedCurrent == 3;
        g.Chase().currentId = c.savedCurrent;
        g.Chase().curProgress = 35;
        std::vector<DocCityEscape> rows = Levels();
        c.edit(rows);
        EditedData data(rows);
        // The game is shut down before its data folder is swapped, so the progress set above is
        // saved under the shipped tables and loaded under the edited ones.
        g.game.Shutdown();
        g.game.dataFolder = data.Path();
        // Opened between shutdown and restart, so only messages from the second start are counted.
        Platform::LogCapture log;
        ASSERT_TRUE(g.Start());
        CityEscapeComponent& chase = g.Chase();
        EXPECT_EQ(Keys(chase), c.keys);
        EXPECT_EQ(Completed(chase), c.completed);
        EXPECT_EQ(SavedLevels(chase), c.keys.size()) << "dropped levels leave the saved tree";
        EXPECT_EQ(chase.currentId, c.currentId);
        EXPECT_EQ(chase.curProgress, 35) << "the meter is kept";
        // The listed warnings must each appear exactly once, but further ones are allowed: the
        // case without levels lists only the one for level 1.
        for (const std::string& warning : c.warnings) EXPECT_EQ(log.Count(Platform::LogLevel::Warning, warning), 1) << warning;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
        EXPECT_EQ(CityEscapeComponentSystem::GetCurrent(chase) == nullptr, c.keys.empty()) << "no chase only without levels";
    }
}

} // namespace
