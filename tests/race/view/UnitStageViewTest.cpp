// The race views of units: one stage view per unit, a car's skinned from its equipment, its pooled
// object back in the pool whenever the view goes, a lost race's rival hidden with the scene, and
// the driven car's world animation chain cancelled when the world hides.
#include "cars/Unit.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "platform/Host.h"
#include "race/view/UnitRaceView.h"
#include "stages/ChapterComponent.h"
#include "stages/StageEvents.h"
#include "stages/SubStage.h"
#include "support/HeadlessGame.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/SkeletonViewComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quarvel;

namespace {

// Creates and removes the views of units in a booted game and checks what becomes of their scene
// objects and animation chains. `SetUp` finds a sub-stage and loads its units; `Create` then gives
// one of them a stage view under `parent`, running frames until the asynchronous load is done.
// From there a test removes the view, creates it again or publishes a hide event, and looks at the
// object's parent, its active flag or the view's cancellation token. The driven car's world view
// is already there after the boot and needs no `Create`.
class UnitStageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
        // The sub-stage is picked by its config id, not by its place in the dictionary. Its units
        // must be loaded before `Rival` is used, since that dereferences `enemyUnit`.
        for (auto& [id, s] : Current().GetComponent<ChapterComponent>()->subStageDict)
            if (s->configId == 1) sub = s.get();
        ASSERT_NE(sub, nullptr);
        SubStageSystem::LoadUnit(*sub);
        parent = game.Host().CreateNode("Spawn");
    }
    EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
    // Gives the task at most 60 frames, so a load that hangs fails the test instead of blocking
    // it. `GetResult` comes last because it rethrows what the task threw. A failed assertion
    // leaves this helper, not the test that called it.
    void Await(KivTask<> task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    void Create(Unit& unit) { Await(UnitRaceViewHelper::CreateStageView(Ref<Unit>(unit), parent)); }
    Platform::Node* PoolRoot() { return Current().GetComponent<SceneObjectPoolContainer>()->poolRoot.Get(); }
    Unit& Rival() { return *sub->enemyUnit; }

    TestSupport::HeadlessGame game;
    SubStage* sub = nullptr;
    Platform::Node* parent = nullptr;
};

TEST_F(UnitStageViewTest, ACarGetsOnePooledSkinnedViewAndASecondCreateKeepsIt) {
    Create(Rival());
    auto* view = Rival().GetComponent<UnitStageView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->templateTransform, nullptr);
    EXPECT_EQ(view->templateTransform->Parent(), parent);
    EXPECT_NE(view->templateTransform->Find("Car"), nullptr);
    ASSERT_NE(view->GetComponent<SkeletonViewComponent>(), nullptr) << "a car is skinned";
    // Kept from the first creation, so that the second can be seen to reuse the object and not
    // just the component.
    Platform::Node* object = view->templateTransform;
    Create(Rival());
    EXPECT_EQ(Rival().GetComponent<UnitStageView>(), view);
    EXPECT_EQ(view->templateTransform, object) << "loaded again";
}

TEST_F(UnitStageViewTest, WithoutASkeletalViewPlayingGivesZero) {
    Create(Rival());
    auto* view = Rival().GetComponent<UnitStageView>();
    // With the skeleton component gone `PlayAnim` has nothing to play and returns a length of zero
    // instead of failing.
    view->RemoveComponent<SkeletonViewComponent>();
    EXPECT_FLOAT_EQ(UnitStageViewSystem::PlayAnim(*view, "world_drift", 1, true), 0);
    EXPECT_TRUE(UnitStageViewSystem::IsCancel(*view)) << "no chain ever ran";
    // Cancelling leaves a fresh token behind, so `IsCancel` turns from true to false here: it
    // reports that there is no live token, not that `Cancel` was once called.
    UnitStageViewSystem::Cancel(*view);
    EXPECT_FALSE(UnitStageViewSystem::IsCancel(*view));
}

TEST_F(UnitStageViewTest, AnObstacleIsNoStageRacerButKeepsItsLoadedView) {
    // The obstacle borrows the rival's config id, so the two differ in unit type and not in the
    // model to load.
    Unit* obstacle = UnitFactory::CreateUnit(Current(), UnitCreateInfo{Rival().ConfigId(), UnitType::Obstacle});
    ASSERT_NE(obstacle, nullptr);
    // `Await` would let the exception out of the helper, so the frames are run by hand and
    // `GetResult` is called where the throw is expected.
    KivTask<> created = UnitRaceViewHelper::CreateStageView(Ref<Unit>(*obstacle), parent);
    for (int i = 0; i < 10 && !created.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(created.IsCompleted());
    EXPECT_THROW(created.GetResult(), std::out_of_range);
    // The error comes after the load, so a caller that catches it still has a unit with a view and
    // an object on it.
    auto* view = obstacle->GetComponent<UnitStageView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->templateTransform, nullptr);
}

TEST_F(UnitStageViewTest, AViewThatGoesBeforeTheRaceLinkedItReturnsItsObjectToThePool) {
    Create(Rival());
    auto* view = Rival().GetComponent<UnitStageView>();
    // This is the precondition of the case: with a controller linked, the object would be the
    // race's concern too.
    ASSERT_EQ(view->trackCarController, nullptr) << "the race has not linked it";
    Platform::Node* object = view->templateTransform;
    Rival().RemoveComponent<UnitStageView>();
    // The object is looked at one frame after the removal, by which time it must be back under the
    // pool's root and inactive.
    game.RunFrames(1);
    EXPECT_EQ(object->Parent(), PoolRoot()) << "its car stays in the map";
    EXPECT_FALSE(object->ActiveSelf());
    // The next view takes it from the pool.
    Create(Rival());
    // Getting the same node again proves that the pool really took it back and did not just park
    // it.
    EXPECT_EQ(Rival().GetComponent<UnitStageView>()->templateTransform, object);
}

TEST_F(UnitStageViewTest, TheRivalIsHiddenWithTheSceneOnlyAfterALoss) {
    Create(Rival());
    Platform::Node* object = Rival().GetComponent<UnitStageView>()->templateTransform;
    struct Case {
        bool won;
        bool shown;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        // The lost case leaves the object inactive, so it is switched on again before each event;
        // otherwise the won case would start out hidden.
        object->SetActive(true);
        sub->isComplete = c.won;
        // The handler reads `isComplete` while the event is published, so the flag has to be set
        // first.
        EntityEventSystem::Require().Publish(Current(), HideStageEvent{Ref<SubStage>(*sub)});
        EXPECT_EQ(object->ActiveSelf(), c.shown);
    }
}

TEST_F(UnitStageViewTest, TheDrivenCarsWorldAnimationChainStopsWhenTheWorldHides) {
    Unit* car = UnitHelper::GetMyCar(*sub);
    auto* view = car->GetComponent<UnitView>();
    ASSERT_NE(view, nullptr);
    // Taken before the event, because the view holds a different token afterwards and the old one
    // could no longer be reached through it.
    const auto token = view->kivCancellationToken;
    EntityEventSystem::Require().Publish(Current(), HideWorldEvent{Ref<World>(*WorldComponentSystem::GetCurrent(Current()))});
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(token->IsDispose()) << "the running chain was not cancelled";
    // Both halves matter: the old token stops the running chain, and the new one lets a later
    // chain start without being cancelled from the outset.
    EXPECT_NE(view->kivCancellationToken, token);
    EXPECT_FALSE(UnitViewSystem::IsCancel(*view)) << "a fresh token follows";
}

} // namespace
