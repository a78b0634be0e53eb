// The guide's finger, arrow and arrow line on the shipped pooled objects: placement and turn of
// the arrow, the stretched line with its sliding finger, the finger's mirror, path and pulse, and
// what happens to an object that arrives for a view already gone.
#include "../GuidesFixture.h"

#include "guides/view/BeginnerGuideArrowLineView.h"
#include "guides/view/BeginnerGuideArrowView.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/TweenAnimation.h"
#include "ui/assets/BehaviourPoolObject.h"

#include <cmath>

using namespace Quarvel;
using namespace guidestest;

namespace {

// Loads the guide's pooled views onto a canvas and checks where their nodes end up as two shared
// nodes, start and end, are moved about. A test adds a view under the client scene, starts its
// Load coroutine, calls Settle so the object can arrive, and only then gives targets and runs
// frames. Disposing a view gives its object back, which Free makes visible by counting what lies
// in the pool under a key.
class GuideViewsTest : public GuidesTest {
protected:
    // The base set-up comes first, since Node needs the host and canvas of the base. Both nodes
    // start on the same spot, and the tests move them apart.
    void SetUp() override {
        GuidesTest::SetUp();
        start = Node("Start", {100, 100, 0});
        end = Node("End", {100, 100, 0});
    }
    Platform::Node* Node(const char* name, Platform::Vec3 at) {
        Platform::Node* n = host.CreateNode(name, canvas);
        n->SetPosition(at);
        return n;
    }
    template <class V>
    V* Add() {
        return client->AddChild<V>();
    }
    // Loads run until their object has come from the pool.
    void Settle() { RunFrames(3); }
    // Uses find, so asking about a key that has no pool yet gives 0 and adds no entry. An object
    // held by a view is not counted.
    size_t Free(const std::string& key) {
        auto* pool = client->GetComponent<SceneObjectPoolContainer>();
        auto it = pool->pools.find(key);
        return it == pool->pools.end() ? 0 : it->second.size();
    }
    Platform::Node* start = nullptr;
    Platform::Node* end = nullptr;
};

TEST_F(GuideViewsTest, TheArrowStandsFiftyPixelsOutAndHidesWhenItsEndsAreClose) {
    struct Case {
        const char* what;
        Platform::Vec3 endAt;
        // Shown or hidden turns between 40 and 60 px, which fits the follow distance of 50: the
        // arrow would stand beyond an end only 40 px away.
        bool shown;
        // Checked for hidden arrows too, so the arrow is placed even when it does not show.
        Platform::Vec3 arrowAt;
        // The direction's angle less 90 degrees, as the arrow points up when unturned. Down and
        // left is -135, less 90 gives -225, the same turn as 135. Its position is 50 px along the
        // diagonal, 35.35534 on each axis.
        float angle; // about the view axis
    } cases[] = {
        {"40 px apart", {140, 100, 0}, false, {150, 100, 0}, -90},
        {"60 px apart", {160, 100, 0}, true, {150, 100, 0}, -90},
        {"on the start", {100, 100, 0}, false, {100, 100, 0}, -90},
        {"straight up", {100, 400, 0}, true, {100, 150, 0}, 0},
        {"down and left", {-200, -200, 0}, true, {100 - 35.35534f, 100 - 35.35534f, 0}, -225 + 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* arrow = Add<BeginnerGuideArrowView>();
        // Coroutine starts the load without waiting for it, so arrowSceneObject may be read only
        // after Settle.
        BeginnerGuideArrowViewSystem::Load(Ref<BeginnerGuideArrowView>(*arrow), canvas).Coroutine();
        Settle();
        ASSERT_TRUE(arrow->arrowSceneObject);
        EXPECT_FLOAT_EQ(arrow->followDistance, 50);
        end->SetPosition(c.endAt);
        BeginnerGuideArrowViewSystem::SetTarget(*arrow, start, end);
        RunFrames(1);
        Platform::Node* object = arrow->arrowSceneObject.Get();
        EXPECT_EQ(object->ActiveSelf(), c.shown);
        EXPECT_NEAR(object->Position().x, c.arrowAt.x, 0.01);
        EXPECT_NEAR(object->Position().y, c.arrowAt.y, 0.01);
        const float z = object->EulerAngles().z;
        // Both angles are brought into 0 to 360 before comparing. The expected -90 becomes 630 and
        // then 270, so it matches whether the node reports -90 or 270.
        EXPECT_NEAR(std::fmod(z + 720.0f, 360.0f), std::fmod(c.angle + 720.0f, 360.0f), 0.05) << z;
        arrow->Dispose();
        // The next case is meant to load the object this one gives back. A second object would
        // make the count after the loop 2.
        RunFrames(1);
    }
    EXPECT_EQ(Free(BeginnerGuideArrowView::AssetKey), 1u) << "one pooled arrow served every case";
}

TEST_F(GuideViewsTest, TheLineSpansItsEndsAndItsFingerTakesAMovedEndOnTheNextSlide) {
    auto* line = Add<BeginnerGuideArrowLineView>();
    beginnerGuideArrowLineViewSystem::Load(Ref<BeginnerGuideArrowLineView>(*line), canvas).Coroutine();
    Settle();
    ASSERT_TRUE(line->arrowSceneObject);
    EXPECT_FALSE(line->arrowSceneObject->ActiveSelf()) << "hidden until it has targets";
    // The sprite's size before any stretching. Only the height may change, so the width is
    // compared with this later.
    const Platform::Vec2 org = line->orgSize;
    end->SetPosition({100, 350, 0});
    beginnerGuideArrowLineViewSystem::SetTarget(*line, start, end);
    // Also leaves time for the line's finger, whose object comes from the pool as well.
    Settle();
    EXPECT_TRUE(line->arrowSceneObject->ActiveSelf());
    // The sprite's height is twice the distance: 250 px gives 500, and further down 1000 gives
    // 2000 and 30000 gives 60000.
    EXPECT_FLOAT_EQ(line->spriteRenderer->Size().y, 500) << "250 px apart";
    EXPECT_FLOAT_EQ(line->spriteRenderer->Size().x, org.x);
    // The line is centred between its ends: (100 + 350) / 2 = 225.
    EXPECT_NEAR(line->arrowSceneObject->Position().y, 225, 0.01);
    // For an end straight above, the line is turned by 180 degrees where the single arrow has 0,
    // so the two views do not share one angle rule.
    EXPECT_NEAR(std::fmod(line->arrowSceneObject->EulerAngles().z + 360.0f, 360.0f), 180, 0.05);

    ASSERT_TRUE(line->beginnerGuideFingerView);
    Platform::Node* finger = line->beginnerGuideFingerView->fingerSceneObject.Get();
    ASSERT_NE(finger, nullptr);
    end->SetPosition({100, 1100, 0}); // mid-slide: this slide keeps its old destination
    RunSeconds(1.0);
    EXPECT_LE(finger->Position().y, 350.5f);
    RunSeconds(0.5); // the next slide heads for the moved end
    // The old destination was at 350, so a height above 500 can only come from a slide towards the
    // moved end.
    EXPECT_GT(finger->Position().y, 500.0f);
    EXPECT_FLOAT_EQ(line->spriteRenderer->Size().y, 2000);

    end->SetPosition({100, 100 + 30000, 0}); // farther than any screen, still drawn
    RunFrames(1);
    // One frame is enough: the line follows its end at once, while the finger waits for its next
    // slide.
    EXPECT_FLOAT_EQ(line->spriteRenderer->Size().y, 60000);

    beginnerGuideArrowLineViewSystem::SetTarget(*line, start, end);
    // Exactly one error also means that nothing earlier in this test logged any.
    EXPECT_EQ(Errors(), 1) << "a second SetTarget is refused: " << ErrorText();
    line->Dispose();
    RunFrames(1);
    EXPECT_EQ(Free(BeginnerGuideArrowLineView::AssetKey), 1u);
    EXPECT_EQ(Free(BeginnerGuideFingerView::AssetKey), 1u) << "its finger went back too";
}

TEST_F(GuideViewsTest, AFingerMirrorsPulsesAndMovesAndIsUnmirroredWhenShownAgain) {
    auto* finger = Add<BeginnerGuideFingerView>();
    // Not loaded yet: calls do nothing.
    BeginnerGuideFingerViewSystem::SetFlip(*finger, true);
    BeginnerGuideFingerViewSystem::PlayAnim(*finger);
    BeginnerGuideFingerViewSystem::MoveBetween(*finger, {0, 0, 0}, {10, 0, 0}, false);
    BeginnerGuideFingerViewSystem::Hide(*finger);
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), canvas, start).Coroutine();
    Settle();
    Platform::Node* object = finger->fingerSceneObject.Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Position(), start->Position()) << "placed on its follow at once";
    start->SetPosition({300, 40, 0});
    RunFrames(1);
    EXPECT_EQ(object->Position(), start->Position()) << "and tracking it";
    // Shown is shared by the finger views, so comparing the whole list also proves that no other
    // finger is on screen.
    EXPECT_EQ(BeginnerGuideFingerViewSystem::Shown(), std::vector<Platform::Node*>{object});

    auto* pulse = object->GetComponentInChildren<Platform::TweenAnimation>(true);
    ASSERT_NE(pulse, nullptr);
    BeginnerGuideFingerViewSystem::PlayAnim(*finger);
    EXPECT_TRUE(pulse->IsPlaying());

    BeginnerGuideFingerViewSystem::SetFlip(*finger, true);
    // The half turn may be reported as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::fabs(object->LocalEulerAngles().y), 180, 0.05);
    BeginnerGuideFingerViewSystem::Hide(*finger);
    EXPECT_FALSE(pulse->IsPlaying());
    BeginnerGuideFingerViewSystem::SetActive(*finger, true);
    EXPECT_NEAR(object->LocalEulerAngles().y, 0, 0.05) << "shown again unmirrored";

    // Without a node to follow, the path alone decides where the finger is.
    finger->followTransform.Reset();
    BeginnerGuideFingerViewSystem::MoveBetween(*finger, {0, 0, 0}, {100, 0, 0}, false);
    RunSeconds(0.5);
    const float midway = object->Position().x;
    EXPECT_GT(midway, 0);
    RunSeconds(1.0);
    // A path run only once would have left the finger at its end. Coming back to the midway x one
    // second later shows that it repeats.
    EXPECT_NEAR(object->Position().x, midway, 1.0) << "isLoop false still goes round again";
    EXPECT_TRUE(finger->movePath.IsActive());
}

TEST_F(GuideViewsTest, AnObjectArrivingForAViewAlreadyGoneGoesBackToThePool) {
    auto* finger = Add<BeginnerGuideFingerView>();
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), canvas, nullptr).Coroutine();
    // No frame has run since Load began, so the view goes while its object is still on the way.
    finger->Dispose();
    Settle();
    EXPECT_EQ(Free(BeginnerGuideFingerView::AssetKey), 1u);
    EXPECT_TRUE(BeginnerGuideFingerViewSystem::Shown().empty());
    // The next view takes the same object.
    auto* next = Add<BeginnerGuideFingerView>();
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*next), canvas, nullptr).Coroutine();
    Settle();
    EXPECT_TRUE(next->fingerSceneObject);
    // The pool held one object and now holds none, so this view took that one and did not cause a
    // new one.
    EXPECT_EQ(Free(BeginnerGuideFingerView::AssetKey), 0u);
    EXPECT_EQ(Errors(), 0) << ErrorText();
}

} // namespace
