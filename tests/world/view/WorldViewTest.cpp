// The world view in the booted game: the map, the car and the speed-up clips on the headless
// animator, the smoke, the hide, the income label and its flying texts.
#include "../WorldUiFixture.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/view/UnitView.h"
#include "core/CurrentScenesComponent.h"
#include "core/RandomGenerator.h"
#include "platform/AudioSource.h"
#include "platform/Graphics.h"
#include "platform/SkeletalView.h"
#include "platform/UIAnimator.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "tables/Tables.h"
#include "platform/Canvas.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/WrapCanvas.h"
#include "world/IdleInComeComponent.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"
#include "world/view/WorldView.h"
#include "world/view/WorldViewNames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Quarvel;

namespace {

// The headless engine writes down the calls the game makes to skeletons, animators and sounds for
// the tests to read; a count of the game's own allocations leaves that log out.
using TestSupport::CallLogsOff;

// Each helper walks down from the client scene again on every call and dereferences what it finds,
// so they can only be used once the game has booted and the world view exists.
class WorldViewTest : public WorldTest::WorldUiFixture {
protected:
    void SetUp() override {
        WorldUiFixture::SetUp();
        game.RunFrames(3);
        ASSERT_NE(View(), nullptr);
        // The speed-up gate opens with the first stage; open it here.
        Tap().GetComponent<WrapFeatureComponent>()->active = true;
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    static WorldComponent& Worlds() { return *WorldComponentSystem::Of(Current()); }
    static IdleTapComponent& Tap() { return *WorldComponentSystem::GetTap(Worlds()); }
    static World& TheWorld() { return *WorldComponentSystem::GetCurrent(Worlds()); }
    static WorldView* View() { return WorldViewSystem::GetCurrent(Current()); }
    static IdleInComeComponentView* Label() {
        return WorldComponentSystem::GetInCome(Worlds())->GetComponent<IdleInComeComponentView>();
    }
    static Unit* Car() {
        auto* spots = UnitHelper::GetMyUnit(Client())->GetComponent<GarageSpotComponent>();
        return GarageSpotComponentSystem::GetUnit(*spots);
    }
    static const std::vector<std::string>& Clips() { return ItemHelper::LoadedTables().TbMapConfig.CarSpeedUpClips; }
    static Platform::Animator& WorldAnimator() { return *View()->animator; }
    // The normalized time of the last play of `state` on the animator.
    static float LastPlayAt(const Platform::UIAnimator& animator, const std::string& state) {
        // Searches from the newest call backwards, so when a state was played several times the
        // latest start time wins.
        for (auto it = animator.Calls().rbegin(); it != animator.Calls().rend(); ++it)
            if (it->kind == Platform::UIAnimator::Call::Kind::Play && it->name == state) return it->value;
        // Lies outside the normalized range, so a state that was never played cannot be taken for
        // one that started at 0.
        return -1;
    }
    // An empty handle counts as inactive. Only the node's own switch is read, so a node under a
    // hidden parent can still count as active.
    static bool Active(const Platform::Handle<Platform::Node>& node) { return node && node->ActiveSelf(); }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.7 gives 42 frames and
    // 1.25 gives 75.
    void Seconds(float seconds) { game.RunFrames(static_cast<int>(std::lround(seconds * 60))); }
};

// The set-up has already shown the world, so this only reads the state that the first show left
// behind and starts nothing itself.
TEST_F(WorldViewTest, TheFirstShowPlacesTheCarAtRestInTheEnvironmentMap) {
    WorldView& view = *View();
    ASSERT_TRUE(view.templateObjTransform);
    EXPECT_EQ(view.templateObjTransform->Name(), "Downtown") << "the first environment's map";
    EXPECT_TRUE(TheWorld().isShow);
    EXPECT_EQ(view.currentAnimName, "Init");
    EXPECT_EQ(Tap().progress, 0);
    UnitView* carView = Car()->GetComponent<UnitView>();
    ASSERT_NE(carView, nullptr);
    // The anchor is searched for at any depth below the map, then compared by identity with the
    // car's parent.
    Platform::Node* anchor = UIFindHelper::FindDeepChild(*view.templateObjTransform, WorldViewNames::CarPosition);
    EXPECT_EQ(carView->templateTransform->Parent(), anchor) << "the car sits at the car anchor";
    EXPECT_FALSE(Active(view.speedUpLine));
    EXPECT_FALSE(view.fire && view.fire->ActiveSelf());
    ASSERT_TRUE(view.smokeAnimator1);
    EXPECT_EQ(LastPlayAt(*view.smokeAnimator1, WorldViewNames::DriftSmoke), 1) << "the smoke held at its end";
    EXPECT_FALSE(view.isStart);
    EXPECT_FALSE(view.isPlayAudio);
}

// The first clip drives the speed-up and the third the slow-down. The test goes up, down, up again
// and past the end, checking at each switch that the new clip starts where the old one left the
// progress.
TEST_F(WorldViewTest, ProgressFollowsTheClipsBothWaysAndSwitchesKeepIt) {
    WorldView& view = *View();
    IdleTapComponentSystem::OnTap(Tap(), true);
    EXPECT_EQ(view.currentAnimName, Clips()[0]);
    EXPECT_EQ(LastPlayAt(WorldAnimator(), Clips()[0]), 0) << "from rest the speed-up starts at 0";
    EXPECT_TRUE(view.isStart && view.isPlayAudio && Active(view.speedUpLine));
    Seconds(0.7f);
    // The progress rises by about one per second, so 42 frames give about 0.7. The tolerance of
    // 0.03 is a little under two frames.
    EXPECT_NEAR(Tap().progress, 0.7f, 0.03f);

    WorldViewSystem::Stop(view, true);
    EXPECT_EQ(view.currentAnimName, Clips()[2]);
    // The slow-down runs the other way along the same progress: at 0.7 it has to start at 1 - 0.7
    // = 0.3, or the car would jump.
    EXPECT_NEAR(LastPlayAt(WorldAnimator(), Clips()[2]), 0.3f, 0.03f) << "the slow-down starts at 1 - progress";
    Seconds(0.3f);
    // 0.3 seconds of slowing down take the progress from 0.7 to 0.4, which is where the next tap
    // has to pick it up.
    EXPECT_NEAR(Tap().progress, 0.4f, 0.03f);

    IdleTapComponentSystem::OnTap(Tap(), true);
    EXPECT_NEAR(LastPlayAt(WorldAnimator(), Clips()[0]), 0.4f, 0.03f) << "a tap resumes where it fell to";

    // From 0.4, another 0.8 seconds would lead to 1.2, beyond the end of the clip. The second tap
    // and its 0.7 seconds then check that the progress stays at exactly 1.
    Seconds(0.8f);
    IdleTapComponentSystem::OnTap(Tap(), true);
    Seconds(0.7f);
    EXPECT_EQ(Tap().progress, 1) << "held at 1 past the clip's end";
    WorldViewSystem::Stop(view, true);
    EXPECT_EQ(LastPlayAt(WorldAnimator(), Clips()[2]), 0) << "past the end the slow-down starts at 0";
}

// Follows one smoke up to its halfway hold, then checks that stopping hands over to the second
// animator with a fresh progress.
TEST_F(WorldViewTest, SmokeBuildsToItsMiddleThenTheOtherSmokeTakesOver) {
    WorldView& view = *View();
    WorldViewSystem::Start(view, 1);
    Seconds(1.25f);
    EXPECT_NEAR(view.smokeProgress, 0.25f, 0.01f);
    Seconds(2);
    // The comparison is exact because the value is held at the middle: the two extra seconds are
    // more than it needs to get there from 0.25.
    EXPECT_EQ(view.smokeProgress, 0.5f);
    EXPECT_EQ(LastPlayAt(*view.smokeAnimator1, WorldViewNames::DriftSmoke), 0.5f);
    WorldViewSystem::Stop(view, true);
    // The current smoke handle now points to the second animator and its progress is back at zero,
    // so the next speed-up does not continue from 0.5.
    EXPECT_EQ(view.smokeAnimator.Get(), view.smokeAnimator2.Get());
    EXPECT_EQ(view.smokeProgress, 0);
    WorldViewSystem::Start(view, 1);
    game.RunFrames(1);
    // One frame after the restart the second smoke has moved off zero but is still below 0.05,
    // which shows that it began at its own start.
    EXPECT_GT(LastPlayAt(*view.smokeAnimator2, WorldViewNames::DriftSmoke), 0);
    EXPECT_LT(LastPlayAt(*view.smokeAnimator2, WorldViewNames::DriftSmoke), 0.05f);
}

// Hides the world half a second into a speed-up, when the sound, the line and the smoke could all
// be left running, and checks that each is put back.
TEST_F(WorldViewTest, HidingMidSpeedUpLeavesTheViewAtRest) {
    WorldView& view = *View();
    WorldViewSystem::Start(view, 1);
    Seconds(0.5f);
    WorldSystem::Hide(TheWorld());
    EXPECT_FALSE(view.isStart);
    EXPECT_FALSE(view.isPlayAudio);
    EXPECT_EQ(view.currentAnimName, "Init");
    EXPECT_FALSE(Active(view.speedUpLine));
    EXPECT_FALSE(view.smokeAnimator1->GetNode().ActiveSelf());
    EXPECT_FALSE(view.smokeAnimator2->GetNode().ActiveSelf());
    EXPECT_FALSE(Label()->templateObjTransform->ActiveSelf()) << "the income label hides with the world";
    // Read after the hide, so the exact comparison 30 frames later catches even a single step
    // taken while hidden.
    const float progress = Tap().progress;
    Seconds(0.5f);
    EXPECT_EQ(Tap().progress, progress) << "no per-frame step while hidden";
}

// Runs ten rounds of hide and show and checks that the work of the first show is not repeated:
// same map node, one canvas wrapper, label still under the car.
TEST_F(WorldViewTest, RepeatedShowsAttachTheLabelOnceAndWrapTheCanvasOnce) {
    IdleInComeComponentView& label = *Label();
    UnitView* carView = Car()->GetComponent<UnitView>();
    ASSERT_NE(carView, nullptr);
    EXPECT_TRUE(label.hasSetPosition);
    EXPECT_EQ(label.templateObjTransform->Parent(), carView->templateTransform.Get());
    // Kept as a plain pointer to compare identity after the loop; a map made again would have
    // another address.
    Platform::Node* map = View()->templateObjTransform.Get();
    for (int i = 0; i < 10; ++i) {
        WorldSystem::Hide(TheWorld());
        // The show is called on the view directly and must complete within a single frame in each
        // round.
        KivTask<> shown = WorldViewSystem::Show(Ref<WorldView>(*View()));
        game.RunFrames(1);
        ASSERT_TRUE(shown.IsCompleted());
    }
    EXPECT_EQ(View()->templateObjTransform.Get(), map) << "the map object is made once";
    // A second wrap would show up as one more child of this type, so the children are counted by
    // their dynamic type. A view with no children at all leaves the count at zero and fails the
    // check.
    int wrappers = 0;
    if (const ChildMap* children = View()->ChildrenOrNull())
        for (Entity* child : *children)
            if (dynamic_cast<WrapCanvas*>(child) != nullptr) ++wrappers;
    EXPECT_EQ(wrappers, 1);
    EXPECT_EQ(label.templateObjTransform->Parent(), carView->templateTransform.Get());
    EXPECT_TRUE(label.templateObjTransform->ActiveSelf());
}

TEST_F(WorldViewTest, TheFrameStepsOfASpeedUpAllocateNothing) {
    WorldView& view = *View();
    UIMain& main = *Window<UIMain>();
    WorldViewSystem::Start(view, 1);
    // Two seconds of ordinary running let the first-use allocations happen before the counter
    // exists.
    Seconds(2);
    // The headless animators record every play; make room for the measured ones first.
    for (Platform::UIAnimator* animator : {static_cast<Platform::UIAnimator*>(view.animator.Get()),
                                           static_cast<Platform::UIAnimator*>(view.smokeAnimator.Get())})
        animator->ClearCalls();
    // Counting starts when this object is made, so everything that prepares the measurement stands
    // above it. The two steps are then called directly, which keeps the rest of a frame out of the
    // count.
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 60; ++i) {
        WorldViewSystem::SetAnimProgress(view);
        main.preSpeed += 1; // the gauge moves every step
        UIMainSystem::RefreshSpeed(main);
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(WorldViewTest, IncomeTextsFlyFromTheLabelIntoTheUpperHalfDisc) {
    // A fixed seed gives the same thousand points on every run.
    RandomGenerator::SetSeed(20261226);
    const Platform::Vec3 centre{1, 2, 3};
    // With the centre at (1, 2, 3) and radius 1, each point needs y of at least 2, a distance of
    // at most 1 and z of exactly 3. A centre away from the origin catches an offset that was left
    // out. The small slack on the radius covers float rounding.
    for (int i = 0; i < 1000; ++i) {
        const Platform::Vec3 p = ProducerUpgrade3DViewControlSystem::GetRandomPointInSemicircle(centre, 1);
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        ASSERT_GE(dy, 0) << i;
        ASSERT_LE(dx * dx + dy * dy, 1.0f + 1e-5f) << i;
        ASSERT_EQ(p.z, centre.z) << i;
    }
    // Payments fly texts up from the label's anchor.
    Seconds(1.05f);
    Platform::Node* anchor = Label()->incomeParticleTrans.Get();
    ASSERT_NE(anchor, nullptr);
    int flying = 0;
    // Texts that have finished stay under the anchor as inactive nodes, so only the active ones
    // with a label count as flying.
    for (Platform::Node* child : anchor->Children()) {
        auto* text = child->GetComponentInChildren<Platform::TextLabel>(true);
        if (!child->ActiveSelf() || text == nullptr) continue;
        ++flying;
        // A reverse search limited to position 0 can only match at the very front, so this checks
        // that the text starts with a plus sign.
        EXPECT_EQ(text->Text().rfind('+', 0), 0u) << text->Text();
    }
    EXPECT_GE(flying, 2);
    Seconds(2.5f);
    for (Platform::Node* child : anchor->Children()) {
        // Measured from the anchor, so the limits hold wherever the car stands: at most 1 to
        // either side and 2.5 upwards.
        const Platform::Vec3 offset = child->Position() - anchor->Position();
        if (!child->ActiveSelf()) continue;
        EXPECT_LE(std::fabs(offset.x), 1.0f + 1e-4f);
        EXPECT_LE(offset.y, 2.5f + 1e-4f);
    }
}

// Checks the shipped data, not one running view: each environment row must lead to a map that
// holds the nodes and clips that the view looks up by name. Messages carry the path so that a
// failure names the map.
TEST_F(WorldViewTest, EveryEnvironmentMapHoldsTheViewsChildrenAndClips) {
    ResourcesComponent& resources = *Current().GetComponent<ResourcesComponent>();
    const Tables& tables = ItemHelper::LoadedTables();
    for (const auto& environment : tables.TbWorldEnvironment.DataList()) {
        const std::string& path = tables.TbMap.Get(environment.MapId).Path;
        Platform::Node* map = ResourcesComponentSystem::Instantiate(resources, path, nullptr);
        ASSERT_NE(map, nullptr) << path;
        for (const char* child : {WorldViewNames::CarPosition, WorldViewNames::SpeedLine, WorldViewNames::Canvas3D, WorldViewNames::LoopRoot})
            EXPECT_NE(UIFindHelper::FindDeepChild(*map, child), nullptr) << path << " " << child;
        Platform::Node* anchor = UIFindHelper::FindDeepChild(*map, WorldViewNames::CarPosition);
        // The animator has to sit on the car anchor itself. The null test lets a missing anchor
        // end in a reported failure instead of a crash.
        auto* animator = anchor == nullptr ? nullptr : anchor->GetComponent<Platform::Animator>();
        ASSERT_NE(animator, nullptr) << path;
        EXPECT_NE(animator->FindClip(WorldViewNames::InitClip), nullptr) << path;
        for (const std::string& clip : tables.TbMapConfig.CarSpeedUpClips) EXPECT_NE(animator->FindClip(clip), nullptr) << path << " " << clip;
        auto* canvas = UIFindHelper::FindDeepChild(*map, WorldViewNames::Canvas3D);
        EXPECT_NE(canvas == nullptr ? nullptr : canvas->GetComponent<Platform::Canvas>(), nullptr) << path;
        // Each map is made without a parent, so it is destroyed here before the next one is built.
        game.Host().Destroy(map);
    }
}

TEST_F(WorldViewTest, ASecondShowAllocatesNothing) {
    // The set-up did the first show; hiding and stepping one frame puts the view in the state from
    // which a repeated show starts.
    WorldSystem::Hide(TheWorld());
    game.RunFrames(1);
    CallLogsOff logsOff;
    TestSupport::AllocationCounter allocations;
    KivTask<> shown = WorldViewSystem::Show(Ref<WorldView>(*View()));
    // Taken at once, before the assertions, so that nothing they do can enter the count. Logging
    // is switched off before the counter is made for the same reason.
    const size_t count = allocations.Count();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(TheWorld().isShow);
    // The car plays three animations on the way (each renews its view's cancellation token and
    // cancels a timed wait) and the fire's asset key resolves through a prefix: all of it warm.
    EXPECT_EQ(count, 0u);
}

TEST_F(WorldViewTest, TenSecondsOfTheShownWorldWithIncomeTextsAllocateNothing) {
    // Warm-up: a speed-up that runs out, and the payments' texts in flight.
    for (int i = 0; i < 4; ++i) {
        IdleTapComponentSystem::OnTap(Tap(), true);
        Seconds(0.5f);
    }
    // The last tap came half a second before this, so these eight seconds let the speed-up end and
    // the payments settle into a steady rhythm.
    Seconds(8);
    CallLogsOff logsOff;
    TestSupport::AllocationCounter allocations;
    Seconds(10);
    const size_t count = allocations.Count();
    EXPECT_EQ(count, 0u);
    // Without this check a world that had stopped paying would also allocate nothing and pass.
    int flying = 0;
    for (Platform::Node* child : Label()->incomeParticleTrans->Children()) flying += child->ActiveSelf() ? 1 : 0;
    EXPECT_GE(flying, 3) << "the payments went on flying their texts";
}

TEST_F(WorldViewTest, TenSecondsOfASpeedUpAllocateNothing) {
    // Warm-up for the measured loop: ten taps over five seconds, then a three-second pause, so
    // that starting up and running down have both happened once.
    for (int i = 0; i < 10; ++i) {
        IdleTapComponentSystem::OnTap(Tap(), true);
        Seconds(0.5f);
    }
    Seconds(3);
    UIMain& main = *Window<UIMain>();
    CallLogsOff logsOff;
    TestSupport::AllocationCounter allocations;
    float swell = 0;
    for (int i = 0; i < 20; ++i) {
        IdleTapComponentSystem::OnTap(Tap(), true);
        Seconds(0.5f);
        // Keeps the highest progress seen after any tap, so the check does not depend on where the
        // progress stands at the last sample.
        swell = std::max(swell, Tap().progress);
    }
    const size_t count = allocations.Count();
    EXPECT_TRUE(View()->isStart);
    EXPECT_GT(swell, 0.5f) << "the world sped up";
    EXPECT_GT(main.preSpeed, 0);
    // The car's animations renew their token and file timed waits on it, the drift sound restarts,
    // timers come and go: none of it allocates once warm.
    EXPECT_EQ(count, 0u);
}

} // namespace
