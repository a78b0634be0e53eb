// The shipped maps carry every node their views look up: the chapter map a node per chapter with
// its button and line, the camera box and the scenery layer; every stage's race map its race
// scene with a race manager and ground pieces 200 apart; every car row a stage car template.
#include "MapsTestSupport.h"

#include "blocks/items/ItemHelper.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/BoxCollider2D.h"
#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/LineRenderer.h"
#include "platform/SkeletalView.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/ChapterView.h"
#include "stages/view/SubStageView.h"
#include "tables/Tables.h"
#include "ui/assets/ResourcesComponent.h"

#include <cmath>
#include <set>
#include <string>

using namespace Quarvel;
using MapsTest::MapsFixture;

namespace {

// Each test instantiates real templates through Make and checks the nodes and components in them;
// TearDown destroys whatever Make handed out, also when an ASSERT ended the test early.
class MapTemplatesTest : public MapsFixture {
protected:
    // Records only the objects that were made, so TearDown never passes null to Destroy. A null
    // result is left for the caller to assert, which keeps the failure next to the template's key.
    Platform::Node* Make(const std::string& key) {
        Platform::Node* object = ResourcesComponentSystem::Instantiate(*Current().GetComponent<ResourcesComponent>(), key, nullptr);
        if (object != nullptr) made.push_back(object);
        return object;
    }
    void TearDown() override {
        for (Platform::Node* object : made) game.Host().Destroy(object);
    }
    std::vector<Platform::Node*> made;
};

TEST_F(MapTemplatesTest, TheChapterMapHoldsEveryChapterItsBoxAndItsSceneryLayer) {
    const Tables& tables = ItemHelper::LoadedTables();
    // The key takes two steps: the stage config names the map's id, and that id's row in the map
    // table holds the path to instantiate.
    Platform::Node* map = Make(tables.TbMap.Get(tables.TbStageConfig.ChapterMapId).Path);
    ASSERT_NE(map, nullptr);
    Platform::Node* chapters = map->Find(ChapterComponentView::ChaptersPath);
    ASSERT_NE(chapters, nullptr);
    for (const DocChapter& row : tables.TbChapter.DataList()) {
        SCOPED_TRACE(row.Path);
        Platform::Node* node = chapters->Find(row.Path);
        ASSERT_NE(node, nullptr);
        Platform::Node* canvas = node->Find(ChapterView::CanvasPath);
        ASSERT_NE(canvas, nullptr);
        EXPECT_NE(canvas->GetComponent<Platform::Canvas>(), nullptr);
        Platform::Node* button = canvas->Find(ChapterView::ButtonPath);
        ASSERT_NE(button, nullptr);
        // The chapter button's view binds these on the map as on its own widget.
        for (const char* path : {"E_UnSelectBtn", "E_UnSelectBtn/E_Pre", "E_UnSelectBtn/SceneObject/E_UnSelectLevel",
                                 "E_UnSelectBtn/SceneObject/EG_SelectGuild"})
            EXPECT_NE(button->Find(path), nullptr) << row.Path << ": " << path;
        Platform::Node* line = node->Find(ChapterView::LinePath);
        // A missing node yields null here instead of being dereferenced, so it fails the
        // expectation and the loop still goes on to the next chapter.
        EXPECT_NE(line == nullptr ? nullptr : line->GetComponent<Platform::LineRenderer>(), nullptr);
    }
    Platform::Node* box = map->Find(ChapterComponentView::BoxPath);
    EXPECT_NE(box == nullptr ? nullptr : box->GetComponent<Platform::BoxCollider2D>(), nullptr);
    Platform::Node* scenery = map->Find(ChapterComponentView::SceneryPath);
    ASSERT_NE(scenery, nullptr);
    // An empty layer would pass the lookup above, so at least one child is asked for.
    EXPECT_NE(scenery->Child(0), nullptr);
}

TEST_F(MapTemplatesTest, EveryStagesMapHoldsTheRaceScene) {
    const Tables& tables = ItemHelper::LoadedTables();
    std::set<int32_t> maps;
    // Stages may share a map; the set makes each map load once, so stages with maps 2, 2 and 3
    // give two rounds of the loop.
    for (const DocStage& stage : tables.TbStage.DataList()) maps.insert(stage.MapId);
    for (int32_t id : maps) {
        const std::string& path = tables.TbMap.Get(id).Path;
        SCOPED_TRACE(path);
        Platform::Node* map = Make(path);
        ASSERT_NE(map, nullptr);
        for (const char* node : {SubStageView::EnvironmentPath, SubStageView::FinalPointPath, SubStageView::UnitSpawnPath,
                                 SubStageView::RaceManagerPath, SubStageView::GroundsPath})
            EXPECT_NE(map->Find(node), nullptr) << node;
        Platform::Node* managerNode = map->Find(SubStageView::RaceManagerPath);
        auto* manager = managerNode == nullptr ? nullptr : managerNode->GetComponent<TrackRaceManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->StartPositions.size(), 2u) << "a lane for each car";
        EXPECT_NE(managerNode->GetComponent<SceneObjectEntityIdComponent>(), nullptr);
        Platform::Node* grounds = map->Find(SubStageView::GroundsPath);
        std::vector<float> xs;
        // The start piece is left out because it is not held to the even spacing.
        for (Platform::Node* piece : grounds->Children())
            if (piece->Name() != SubStageView::StartGroundName) xs.push_back(piece->LocalPosition().x);
        // With fewer than two pieces the gap loop would have no turn and pass without checking
        // anything.
        ASSERT_GE(xs.size(), 2u);
        // Children need not come in order of place. Pieces at 0, -200 and -400 sort to -400, -200,
        // 0, so each difference is positive: -200 - -400 = 200.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], SubStageView::GroundSpacing);
    }
}

TEST_F(MapTemplatesTest, EveryCarRowHasAStageCarTemplate) {
    const Tables& tables = ItemHelper::LoadedTables();
    std::set<std::string> keys;
    for (const DocUnit& row : tables.TbUnit.DataList())
        if (!row.StageTemplatePath.empty()) keys.insert(row.StageTemplatePath);
    // Rows without a template path are skipped, so a table with none at all would otherwise pass
    // with no car checked.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Platform::Node* car = Make(key);
        ASSERT_NE(car, nullptr);
        EXPECT_NE(car->GetComponent<TrackCarController>(), nullptr);
        EXPECT_NE(car->GetComponent<SceneObjectEntityIdComponent>(), nullptr);
        // The skeleton may sit on a child, while the two components above must be on the
        // template's root.
        EXPECT_NE(car->GetComponentInChildren<Platform::SkeletonAnimation>(true), nullptr);
        EXPECT_NE(car->Find("Car"), nullptr);
    }
}

} // namespace
