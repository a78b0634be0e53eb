// A saved tree loaded against tables that changed since the save, and the saved form itself.
#include "StagesTestSupport.h"

#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/PackHelper.h"
#include "platform/Log.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace Quarvel;
using namespace StagesTest;
namespace fs = std::filesystem;

namespace {

// The tables are built at the first call and kept until the program ends. They are shared by the
// tests, so they stay const and edits are made on copies.
const Tables& Shipped() {
    static const std::unique_ptr<const Tables> tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    return *tables;
}

// A data folder that is the shipped one but for the stage and sub-stage rows.
class EditedData {
public:
    // Each list replaces its whole table, so it has to hold the unchanged rows too. Configs is a
    // real folder whose two edited tables are written and whose other files are links, which keeps
    // the shipped data untouched. Everything else is copied, since a linked folder would be
    // skipped by the walks.
    EditedData(std::vector<DocStage> stages, std::vector<DocSubStage> subStages) {
        const fs::path shipped(TestSupport::DataDir());
        const fs::path root(folder_.Path());
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Configs")
                fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive); // walks follow no links
        fs::create_directories(root / "Configs");
        for (const auto& entry : fs::directory_iterator(shipped / "Configs")) {
            const std::string name = entry.path().filename().string();
            if (name == "tbstage.bytes") Write(root / "Configs" / name, TestSupport::AssetOf(stages));
            else if (name == "tbsubstage.bytes") Write(root / "Configs" / name, TestSupport::AssetOf(subStages));
            else fs::create_symlink(entry.path(), root / "Configs" / name);
        }
    }
    const std::string& Path() const { return folder_.Path(); }

private:
    static void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is closed and its bytes are on file by the end of this
        // statement, before a game can read them.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Built before the constructor's body, which already uses its path. The folder belongs to this
    // object, so keep the object alive while a game loads from Path().
    TestSupport::TempFolder folder_{"vorlane-stage-data"};
};

// Returns a copy, so a test can change, add or erase rows without touching the shared tables.
std::vector<DocStage> Stages() { return Shipped().TbStage.DataList(); }
std::vector<DocSubStage> SubStages() { return Shipped().TbSubStage.DataList(); }

template <class Row>
Row& RowOf(std::vector<Row>& rows, int32_t id) {
    // The id has to exist, as the result of the search is used unchecked. The reference points
    // into the vector, so it must not be used after rows are added or erased.
    return *std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.Id == id; });
}
template <class Row>
void Erase(std::vector<Row>& rows, int32_t id) {
    // Takes out one row and leaves its neighbours as they are. A test that wants a whole chain has
    // to relink NextId, and PreId for stages, around the gap.
    rows.erase(std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.Id == id; }));
}

template <class Dict>
std::vector<int32_t> Keys(const Dict& dict) {
    std::vector<int32_t> keys;
    // Keys come in the dictionary's own order, and the tests compare them with a fixed sequence.
    // The cast lets dictionaries with enum keys be listed too.
    for (const auto& [key, value] : dict) keys.push_back(static_cast<int32_t>(key));
    return keys;
}

using ChapterLoadTest = StagesFixture;

// Plays, closes the game and starts it again on the edited tables.
void ReloadOn(StagesGame& g, const EditedData& data) {
    // The shutdown comes first, so the tree played on the old tables is what the next start loads.
    // Entities are built anew by that start, so references taken before this call must be fetched
    // again.
    g.game.Shutdown();
    g.game.dataFolder = data.Path();
    ASSERT_TRUE(g.Start());
}

TEST_F(ChapterLoadTest, ASubStageWhoseRowIsGoneIsDroppedAndTheCurrentIdMovesOn) {
    WinRace(SubOf(1));
    ASSERT_EQ(StageOf(1).currentSubStageId, 2);
    std::vector<DocSubStage> subStages = SubStages();
    RowOf(subStages, 1).NextId = 3;
    Erase(subStages, 2);
    EditedData data(Stages(), subStages);
    // The capture has to exist before the reload, because the warning about the dropped sub-stage
    // is logged while the save is loaded.
    Platform::LogCapture log;
    ReloadOn(*this, data);
    Stage& stage = StageOf(1);
    EXPECT_EQ(Keys(stage.childDict), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(stage.currentSubStageId, 3) << "the first incomplete sub-stage";
    EXPECT_EQ(Chapters().subStageDict.size(), 23u);
    EXPECT_EQ(Keys(Chapters().completedChildDict), (std::vector<int32_t>{1}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "sub-stage 2 of the save is no longer on its chain; it is dropped"), 1);
    // The dictionaries alone could look right while the dropped entity still hung in the tree and
    // was saved again, so the child entities are counted as well.
    size_t children = 0;
    for (Entity* child : *stage.ChildrenOrNull()) children += dynamic_cast<SubStage*>(child) != nullptr;
    EXPECT_EQ(children, 2u) << "the dropped one is gone from the saved tree too";
}

TEST_F(ChapterLoadTest, ASubStageAddedAtAChainsEndJoinsIncomplete) {
    CompleteStage(StageOf(1));
    std::vector<DocSubStage> subStages = SubStages();
    // Row 3 is copied before it is relinked, so the new row inherits the end of the chain. Copied
    // afterwards, it would carry NextId 25 and point to itself.
    DocSubStage added = RowOf(subStages, 3);
    added.Id = 25;
    RowOf(subStages, 3).NextId = 25;
    subStages.push_back(added);
    EditedData data(Stages(), subStages);
    ReloadOn(*this, data);
    Stage& stage = StageOf(1);
    EXPECT_EQ(Keys(stage.childDict), (std::vector<int32_t>{1, 2, 3, 25}));
    EXPECT_EQ(Keys(stage.completedChildDict), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(SubOf(25).isComplete);
    EXPECT_EQ(Chapters().subStageDict.size(), 25u);
    EXPECT_FALSE(StageSystem::IsAllComplete(stage));
    EXPECT_EQ(stage.currentSubStageId, 3) << "a current id that names a sub-stage stays";
    // The stage is on offer again: its last win moves on to the new race.
    WinRace(SubOf(3));
    EXPECT_EQ(stage.currentSubStageId, 25);
}

TEST_F(ChapterLoadTest, ARemovedCurrentStageGivesWayToTheFirstIncompleteOne) {
    CompleteStage(StageOf(1));
    ASSERT_EQ(ChapterSystem::GetStageComponent(ChapterOf(1))->currentStageConfigId, 2);
    std::vector<DocStage> stages = Stages();
    RowOf(stages, 1).NextId = 3;
    // Stage chains are linked both ways. Stage 3 now follows stage 1, which is complete, and that
    // is why it counts as open at the end of the test.
    RowOf(stages, 3).PreId = 1;
    Erase(stages, 2);
    EditedData data(stages, SubStages());
    ReloadOn(*this, data);
    StageComponent& first = *ChapterSystem::GetStageComponent(ChapterOf(1));
    EXPECT_EQ(Keys(first.childDict), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(first.currentStageConfigId, 3);
    EXPECT_EQ(Keys(first.typeDict), (std::vector<int32_t>{1, 3, 4}));
    // The sub-stage rows are unchanged, yet three of the 24 are gone: they hung under the removed
    // stage and leave with it.
    EXPECT_EQ(Chapters().subStageDict.size(), 21u);
    EXPECT_TRUE(StageSystem::IsPreComplete(StageOf(3)));
}

TEST_F(ChapterLoadTest, AStandInSaveLoadsIntoTheFullTreeWithTheGateClosed) {
    // What the stand-in saved: the chapter id and nothing under it.
    ChapterComponent& chapters = Chapters();
    // The children are gathered first, because disposing of one changes the collection that the
    // loop would be walking.
    std::vector<Ref<Entity>> members;
    for (Entity* child : *chapters.ChildrenOrNull()) members.emplace_back(child);
    for (Ref<Entity>& member : members) member->Dispose();
    chapters.RemoveComponent<WrapFeatureComponent>();
    ASSERT_EQ(chapters.ChildrenOrNull(), nullptr);
    ASSERT_TRUE(Restart());
    ChapterComponent& loaded = Chapters();
    EXPECT_EQ(Keys(loaded.childDict), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(loaded.subStageDict.size(), 24u);
    EXPECT_EQ(loaded.currentChapterId, 1);
    ASSERT_NE(ChapterComponentSystem::GetFeature(loaded), nullptr);
    EXPECT_FALSE(ChapterComponentSystem::IsActive(loaded));
    EXPECT_TRUE(loaded.venueCardTimer);
    // One message for each of the eight stages, as none is cooling down after this load.
    EXPECT_EQ(Count("cooldown"), 8);
    EXPECT_EQ(Count("card stop"), 1);
    EXPECT_TRUE(ChapterComponentSystem::Activate(loaded, 1000));
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(ChapterComponentSystem::IsActive(Chapters())) << "the gate is saved once it exists";
}

// Tables the data check rejects still run: a chapter whose previous chapter has no Novice stage
// counts as open, said once.
TEST(ChapterNoNoviceTest, AChapterAfterOneWithoutANoviceStageIsOpenAndSaysSoOnce) {
    std::vector<DocStage> stages = Stages();
    RowOf(stages, 1).StageType = StageType::None;
    EditedData data(stages, SubStages());
    // A game of its own, so that the edited folder is set before its first start. The chapter is
    // asked twice below to show that the warning comes once.
    StagesGame g;
    g.game.dataFolder = data.Path();
    Platform::LogCapture log;
    ASSERT_TRUE(g.Start());
    EXPECT_TRUE(ChapterSystem::IsPreComplete(g.ChapterOf(2)));
    EXPECT_TRUE(ChapterSystem::IsPreComplete(g.ChapterOf(2)));
    EXPECT_TRUE(StageSystem::IsPreComplete(g.StageOf(5)));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "chapter 2 follows chapter 1, which has no Novice stage; it counts as open"), 1);
}

// The saved form of the shipped tree goes through the save format unchanged, byte for byte,
// while a cool-down runs and while a venue card runs.
TEST(ChapterSaveTest, TheShippedTreeRoundTripsByteForByte) {
    // Both cases stop with a timer part-way, so that the saved form holds a running rest time and
    // not just idle values.
    const std::vector<std::pair<const char*, std::function<void(StagesGame&)>>> cases = {
        {"mid-cool-down", [](StagesGame& g) {
             g.CompleteStage(g.StageOf(1));
             g.WinRace(g.SubOf(4));
             g.Seconds(7);
         }},
        {"under a venue card", [](StagesGame& g) {
             g.WinRace(g.SubOf(1));
             ChapterComponentSystem::StartAction(g.Chapters(), 180000);
             g.Seconds(3);
         }},
    };
    const struct {
        // Tag and member count are part of the saved form. A change to a class's saved members
        // shows up here first, by the name of the class.
        const EntityType& type;
        int tag;
        int members;
    } classes[] = {{ChapterComponent::StaticType(), 9057, 4}, {Chapter::StaticType(), 9058, 4},
                   {StageComponent::StaticType(), 9059, 4}, {Stage::StaticType(), 9060, 6}, {SubStage::StaticType(), 9061, 5}};
    for (const auto& [name, play] : cases) {
        SCOPED_TRACE(name);
        StagesGame g;
        ASSERT_TRUE(g.Start());
        for (const auto& c : classes) {
            const SaveClass* saved = EntityFormatter::ByType(c.type);
            ASSERT_NE(saved, nullptr) << c.type.Name;
            EXPECT_EQ(saved->Tag, c.tag) << c.type.Name;
            EXPECT_EQ(saved->MemberCount, c.members) << c.type.Name;
        }
        play(g);
        const std::vector<uint8_t> bytes = PackHelper::Serialize(g.Chapters());
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], 4) << "the member count of the chapter component";
        Ref<ChapterComponent> back = PackHelper::Deserialize<ChapterComponent>(bytes);
        ASSERT_TRUE(back);
        // Bytes are compared instead of fields, so a member lost or altered on the way in shows up
        // when the copy is written out again.
        EXPECT_EQ(PackHelper::Serialize(*back), bytes);
        back->Dispose();
    }
}

} // namespace
