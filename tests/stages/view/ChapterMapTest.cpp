// The chapter map: open chapters' nodes with their buttons and lines, the camera held in the
// map's box, and the scenery layer moving a third of the rig's travel.
#include "../StagesTestSupport.h"
#include "blocks/items/ItemHelper.h"

#include "platform/LineRenderer.h"
#include "platform/VirtualCameraDriver.h"
#include "stages/MapHelper.h"
#include "stages/view/CameraHelper.h"
#include "stages/view/CameraMove.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/ChapterView.h"
#include "stages/view/ESStageBtn.h"
#include "tables/Tables.h"

using namespace Quarvel;
using StagesTest::StagesFixture;

namespace {

// Drives the chapter map through its own view system and reads the result from the chapter views,
// the rig and the scenery layer. Opening a chapter changes the stage data alone, so a test that
// wants to see it on the map calls OpenChapter2 first and Show afterwards.
class ChapterMapTest : public StagesFixture {
protected:
    ChapterComponentView& MapView() { return *Chapters().GetComponent<ChapterComponentView>(); }
    ChapterView& ViewOf(int32_t id) { return *ChapterOf(id).GetComponent<ChapterView>(); }
    void Show() {
        KivTask<> shown = ChapterComponentViewSystem::Show(Ref<ChapterComponentView>(MapView()));
        // Show may take several frames. The limit of 60 turns a task that never ends into a failed
        // assertion instead of a hang.
        for (int i = 0; i < 60 && !shown.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(shown.IsCompleted());
        // Rethrows a failure from inside the task, which would otherwise go unnoticed. The frame
        // after it lets the per-frame camera and layer updates run once.
        shown.GetResult();
        game.RunFrames(1);
    }
    void OpenChapter2() {
        // Chapter 2 opens once its predecessor is complete, so all the stages of chapter 1 are
        // finished here.
        for (auto& [id, stage] : ChapterSystem::GetStageComponent(ChapterOf(1))->childDict) CompleteStage(*stage);
        ASSERT_TRUE(ChapterSystem::IsPreComplete(ChapterOf(2)));
    }
    CameraMove& Mover() { return *CameraHelper::Cameras()->mainCameraRootCameraMove; }
};

TEST_F(ChapterMapTest, EveryChapterHasItsViewsBeforeTheMapIsShown) {
    ASSERT_NE(Chapters().GetComponent<ChapterComponentView>(), nullptr) << "added at start-up";
    for (auto& [id, chapter] : Chapters().childDict) {
        auto* view = chapter->GetComponent<ChapterView>();
        ASSERT_NE(view, nullptr);
        // Start-up adds the view components, but they stay unbound: the scene nodes are found by
        // the first Show.
        EXPECT_FALSE(view->isLoad);
        EXPECT_FALSE(view->templateObjTransform);
    }
}

TEST_F(ChapterMapTest, AClosedChapterShowsFromTheNextShowAfterItOpens) {
    Show();
    EXPECT_EQ(MapHelper::GetCurrent(Current())->configId, ItemHelper::LoadedTables().TbStageConfig.ChapterMapId);
    ASSERT_TRUE(ViewOf(1).templateObjTransform);
    ASSERT_TRUE(ViewOf(2).templateObjTransform);
    // A chapter's node carries the name given in its row's Path.
    EXPECT_EQ(ViewOf(1).templateObjTransform->Name(), ChapterOf(1).DocData().Path);
    EXPECT_TRUE(ViewOf(1).templateObjTransform->ActiveSelf());
    // A closed chapter is bound as well and merely kept inactive, so a later Show has only to
    // switch it on.
    EXPECT_FALSE(ViewOf(2).templateObjTransform->ActiveSelf());
    ASSERT_TRUE(ViewOf(1).esStageBtn);
    EXPECT_TRUE(ViewOf(1).esStageBtn->uiTransform);
    EXPECT_TRUE(ViewOf(1).wrapCanvas);

    OpenChapter2();
    EXPECT_FALSE(ViewOf(2).templateObjTransform->ActiveSelf()) << "shown before the map showed again";
    // Kept to prove that the second Show reuses the node it bound the first time.
    Platform::Node* node = ViewOf(2).templateObjTransform.Get();
    Show();
    EXPECT_TRUE(ViewOf(2).templateObjTransform->ActiveSelf());
    EXPECT_EQ(ViewOf(2).templateObjTransform.Get(), node) << "bound once";
}

TEST_F(ChapterMapTest, TheFirstChapterHasNoLineAndEveryOtherJoinsItsButtonToThePreviousOnes) {
    OpenChapter2();
    Show();
    ASSERT_TRUE(ViewOf(1).lineRenderer);
    EXPECT_EQ(ViewOf(1).lineRenderer->PositionCount(), 0);
    ASSERT_EQ(ViewOf(2).lineRenderer->PositionCount(), 2);
    // The line runs from the chapter's own button to the previous chapter's, in that order.
    EXPECT_EQ(ViewOf(2).lineRenderer->GetPosition(0), ESStageBtnSystem::UnSelectedButton(*ViewOf(2).esStageBtn)->Position());
    EXPECT_EQ(ViewOf(2).lineRenderer->GetPosition(1), ESStageBtnSystem::UnSelectedButton(*ViewOf(1).esStageBtn)->Position());
    // If both buttons stood at one point, the two checks above would pass for a line without
    // length.
    EXPECT_NE(ViewOf(2).lineRenderer->GetPosition(0), ViewOf(2).lineRenderer->GetPosition(1));
}

TEST_F(ChapterMapTest, TheCameraStaysInTheMapsBoxAndTheSceneryMovesAThirdOfTheRig) {
    Show();
    CameraViewComponent& cameras = *CameraHelper::Cameras();
    EXPECT_TRUE(cameras.mainCamera->orthographic);
    EXPECT_TRUE(cameras.mainCamera->GetNode().GetComponent<Platform::VirtualCameraDriver>()->Enabled());
    Platform::Node* layer = MapView().map.Get();
    ASSERT_NE(layer, nullptr);
    const Vector3& first = MapHelper::GetCurrent(Current())->DocData().CameraFirstPos;
    EXPECT_EQ(CameraHelper::GetPos(), (Platform::Vec3{first.x, first.y, first.z}));
    // The layer's offset counts from the map's first camera position, so it is zero while the rig
    // stands there.
    EXPECT_EQ(layer->LocalPosition(), (Platform::Vec3{0, 0, 0}));
    Mover().SetPositionImmediate({first.x + 3, first.y - 1.5f, first.z});
    game.RunFrames(1);
    // The rig moved by 3 and -1.5, and a third of that is 1 and -0.5.
    EXPECT_NEAR(layer->LocalPosition().x, 1, 1e-5);
    EXPECT_NEAR(layer->LocalPosition().y, -0.5f, 1e-5);

    // Hidden, the layer stays where it was; leaving the map frees the camera of the box.
    ChapterComponentViewSystem::Hide(MapView());
    // A layer still following would go to x = 3 here.
    Mover().SetPositionImmediate({first.x + 9, first.y, first.z});
    game.RunFrames(1);
    EXPECT_NEAR(layer->LocalPosition().x, 1, 1e-5);
    KivTask<> world = MapHelper::EnterMap(Ref<EntityScene>(Current()), 1);
    for (int i = 0; i < 10 && !world.IsCompleted(); ++i) game.RunFrames(1);
    world.GetResult();
    // The world is seen in perspective, and a driver left on would keep holding its camera to the
    // chapter map's box.
    EXPECT_FALSE(cameras.mainCamera->orthographic);
    EXPECT_FALSE(cameras.mainCamera->GetNode().GetComponent<Platform::VirtualCameraDriver>()->Enabled());
}

} // namespace
