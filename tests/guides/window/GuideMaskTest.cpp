// The guide mask in the whole game, on step 1 of a fresh save: which touches its holes and filters
// let through, what a second show keeps, holes following a moving control and a world object
// under a moving camera, and the refusal of a filter it does not have.
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"
#include "world/view/ESIncomeSecond.h"
#include "world/view/IdleInComeComponentView.h"
#include "core/LoginHelper.h"
#include "core/Root.h"
#include "stages/view/CameraViewComponent.h"
#include "guides/window/UIBeginGuideMask.h"
#include "merge/window/UIMerge.h"
#include "platform/Camera.h"
#include "platform/Console.h"
#include "platform/TweenAnimation.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGame.h"
#include "cars/Unit.h"
#include "core/EntityEventSystem.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/BeginnerGuideEvents.h"
#include "guides/view/BeginnerGuideArrowView.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/UIUtil.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "guides/GuideComponent.h"
#include "guides/view/GuideComponentView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Quarvel;

namespace {

// Plays the real beginner guide in a headless game and looks at the mask from outside: which node
// a pointer would hit, which hole each filter holds, which nodes are active. SetUp leaves step 1
// on show and keeps pointers to the windows, and the tests then change holes directly or publish
// step events. Frames have to run between a change and its check, because holes move to their
// targets and step views settle during frames. When one step follows another, the hide event of
// the old one is published before the show event of the new one.
class GuideMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Boot, so that the guide is on from the game's first frame. A failed ASSERT in
        // SetUp ends it at once and the test body is not run, so the tests may use the pointers
        // below unchecked.
        game.beginnerGuide = true;
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        // The mask's own presentation: step 7 restarts the dialog guide at line 12, whose
        // arrangement of the mask is not this test's.
        if (GuideComponent* dialog = GuideComponentSystem::Of(*ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone)))
            dialog->RemoveComponent<GuideComponentView>();
        // Gives step 1 time to appear before the windows are looked up. The lookups are done once,
        // so a test that made the windows anew would have to fetch them again.
        game.RunFrames(30);
        ui = Client().GetComponent<UIComponent>();
        ASSERT_NE(ui, nullptr);
        mask = UIComponentSystem::GetWindow<UIBeginGuideMask>(*ui);
        merge = UIComponentSystem::GetWindow<UIMerge>(*ui);
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(merge, nullptr);
        view = UIBeginGuideMaskSystem::View(*mask);
    }
    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
    // The result is null when the path does not exist, so a renamed node in the window shows up
    // here first. The first test asserts both buttons for that reason.
    Platform::Node* InMerge(const char* path) { return UIComponentSystem::GetWindow(*ui, &UIMerge::StaticType())->UITransform()->Find(path); }
    Platform::Node* DrawButton() { return InMerge("Panel/EG_Down/ES_ForgingBtn/ES_MoneyBtn/E_BuyButton"); }
    Platform::Node* IncomeButton() { return InMerge("Panel/EG_Down/ES_incomeUpgrade/ES_MoneyBtn/E_BuyButton"); }
    // Goes from the client scene through the current scene and its world to the view of the income
    // counter. Every link is followed unchecked, so the world must be loaded before this is
    // called.
    static Platform::Node* IncomeCounter() {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(Client());
        IdleInComeComponent* income = WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(*current));
        auto* view = income->GetComponent<IdleInComeComponentView>();
        return view->esIncomeSecond->GetComponent<ESIncomeSecondViewComponent>()->uiTransform.Get();
    }
    // A tap at the node's centre reaches it (not the dim).
    bool Reaches(Platform::Node* node) {
        Platform::PointerRouter& pointers = game.Host().Pointers();
        // What is checked is that the dim is not on top: a hit on another node at that point also
        // counts as reached, and a point with nothing under it counts as not reached.
        return pointers.TopmostAt(pointers.ScreenPointOf(*node)) != nullptr &&
               pointers.TopmostAt(pointers.ScreenPointOf(*node))->Name() != "E_MaskPanel";
    }
    static Platform::Node* NodeOf(ESMaskHole* hole) { return hole->GetComponent<ESMaskHoleViewComponent>()->uiTransform.Get(); }
    Platform::Node* Cell(int id) { return NodeOf2(UIMergeSystem::GetGrid(*merge, id)); }
    static Platform::Node* NodeOf2(ESMergeGrid* grid) { return grid->GetComponent<ESMergeGridViewComponent>()->uiTransform.Get(); }

    // Declared before the pointers because they point into it. GoogleTest builds a new fixture for
    // every test, so each one starts from its own boot and a hole moved in one test is back in
    // place in the next.
    TestSupport::HeadlessGame game;
    UIComponent* ui = nullptr;
    UIBeginGuideMask* mask = nullptr;
    UIMerge* merge = nullptr;
    UIBeginGuideMaskViewComponent* view = nullptr;
};

// A touch needs two things, a hole that is shown and a filter bound to it. The income hole, which
// step 1 leaves unused, is taken through the combinations first, then the draw button's hole is
// hidden and shown again with its binding untouched.
TEST_F(GuideMaskTest, TouchesPassOnlyShownHolesAFilterIsBoundTo) {
    ASSERT_NE(DrawButton(), nullptr);
    ASSERT_NE(IncomeButton(), nullptr);
    // Step 1: filter 0 on the draw button's hole, filter 1 on cell 1's.
    EXPECT_TRUE(Reaches(DrawButton())) << "bound and shown";
    EXPECT_TRUE(Reaches(Cell(1)));
    EXPECT_FALSE(Reaches(Cell(2))) << "no hole";
    EXPECT_FALSE(Reaches(IncomeButton()));

    ESMaskHole* income = view->ESIncomeHole();
    // The target is set while the hole is still hidden, and one frame moves the hole over the
    // button. Without that frame the check could fail because of the hole's place and not for want
    // of a filter.
    ESMaskHoleSystem::SetTarget(*income, IncomeButton(), true);
    game.RunFrames(1);
    ESMaskHoleSystem::SetActive(*income, true);
    EXPECT_FALSE(Reaches(IncomeButton())) << "shown but bound to no filter: a cut-out that blocks";

    // The order is the point here: the hole is hidden when it is bound, and showing it afterwards
    // does not repair the binding. Filter 1 also gives up cell 1 on the way, so a caller has to
    // show a hole before binding it.
    ESMaskHoleSystem::SetActive(*income, false);
    UIBeginGuideMaskSystem::SetHoleTarget(*mask, *income, 1);
    ESMaskHoleSystem::SetActive(*income, true);
    EXPECT_FALSE(Reaches(IncomeButton())) << "bound while hidden: the filter is bound to nothing";
    EXPECT_FALSE(Reaches(Cell(1))) << "and no longer passes cell 1";

    // The opposite order to the income hole: this binding was made by step 1 while the hole was
    // up, so hiding only suspends it and no second SetHoleTarget is needed.
    ESMaskHole* forging = view->ESForgingHole();
    ESMaskHoleSystem::SetActive(*forging, false);
    EXPECT_FALSE(Reaches(DrawButton())) << "its hole hidden";
    ESMaskHoleSystem::SetActive(*forging, true);
    EXPECT_TRUE(Reaches(DrawButton())) << "the old binding passes again once its hole shows";
}

TEST_F(GuideMaskTest, ASecondShowKeepsItsFiltersAtZeroAndOneAndStartsWithEverythingHidden) {
    ASSERT_EQ(mask->holeFilterList.size(), 2u);
    Platform::HoleRaycastFilter* first = mask->holeFilterList[0].Get();
    Platform::HoleRaycastFilter* second = mask->holeFilterList[1].Get();
    // Step 1's binding is noted before the window is hidden. It must not be null, or the
    // comparison after the second show would hold for a filter that had never been bound.
    Platform::MaskHole* bound = first->hole.Get();
    ASSERT_NE(bound, nullptr);
    UIComponentSystem::HideWindow(*ui, &UIBeginGuideMask::StaticType());
    // The show is started without waiting for it to finish, so two frames are run before its
    // results are read.
    UIComponentSystem::ShowWindow<UIBeginGuideMask>(Ref<UIComponent>(*ui)).Coroutine();
    game.RunFrames(2);
    ASSERT_EQ(mask->holeFilterList.size(), 2u) << "listed afresh, not appended";
    EXPECT_EQ(mask->holeFilterList[0].Get(), first);
    EXPECT_EQ(mask->holeFilterList[1].Get(), second);
    EXPECT_EQ(first->hole.Get(), bound) << "bindings live on the filters";
    // Filter 0 still holds its hole while that hole is hidden, so after a new show nothing passes
    // until a step puts its holes up again.
    for (ESMaskHole* hole : UIBeginGuideMaskSystem::Holes(*mask)) EXPECT_FALSE(NodeOf(hole)->ActiveSelf());
    EXPECT_FALSE(view->E_MergeTextImage()->GetNode().ActiveSelf());
    EXPECT_FALSE(view->E_EquipImageText()->GetNode().ActiveSelf());
}

TEST_F(GuideMaskTest, AFilterTheMaskDoesNotHaveIsLoggedAndBindsNothing) {
    Platform::MaskHole* before0 = mask->holeFilterList[0]->hole.Get();
    Platform::MaskHole* before1 = mask->holeFilterList[1]->hole.Get();
    // Errors are compared with this starting count, so that only those of the two calls below
    // matter.
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    // With two filters the valid indexes are 0 and 1, so 2 is the first past the end and -1 the
    // first below. The tap hole belongs to neither filter in step 1, so a binding made by mistake
    // would change one of the pointers saved above.
    UIBeginGuideMaskSystem::SetHoleTarget(*mask, *view->ESTapHole(), 2);
    UIBeginGuideMaskSystem::SetHoleTarget(*mask, *view->ESTapHole(), -1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors + 2);
    EXPECT_EQ(mask->holeFilterList[0]->hole.Get(), before0);
    EXPECT_EQ(mask->holeFilterList[1]->hole.Get(), before1);
}

TEST_F(GuideMaskTest, SetActiveFalseHidesTheDimButTheWindowStillCountsAsShown) {
    // This switches the mask's node off without telling the window system, which is why the two
    // disagree from here on. The income button, blocked by the dim in step 1, can then be touched.
    UIBeginGuideMaskSystem::SetActive(*mask, false);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(*ui, &UIBeginGuideMask::StaticType()));
    EXPECT_TRUE(Reaches(IncomeButton()));
    // A show of a window counted visible runs no show step: the dim stays off.
    UIComponentSystem::ShowWindow<UIBeginGuideMask>(Ref<UIComponent>(*ui)).Coroutine();
    game.RunFrames(1);
    EXPECT_FALSE(view->uiTransform->ActiveSelf());
}

TEST_F(GuideMaskTest, HolesFollowAMovingControlAndAWorldObjectUnderAMovingCamera) {
    ESMaskHole* grid = view->ESGridHole2();
    Platform::Node* cell = Cell(5);
    // The last argument tells the two kinds of target apart: true for a control of the UI, whose
    // position is taken as it is, and false for a world object, whose position goes through the
    // camera.
    ESMaskHoleSystem::SetTarget(*grid, cell, true);
    game.RunFrames(1);
    EXPECT_EQ(NodeOf(grid)->Position(), cell->Position());
    // The control is moved without another SetTarget, so the hole can match it only by reading the
    // target's position again on a later frame.
    cell->SetPosition(cell->Position() + Platform::Vec3{40, -30, 0});
    game.RunFrames(1);
    EXPECT_EQ(NodeOf(grid)->Position(), cell->Position()) << "followed while hidden too";

    ESMaskHole* bar = view->ESIncomeBarHole();
    Platform::Node* counter = IncomeCounter();
    ASSERT_NE(counter, nullptr);
    // The headless game draws no world: a world camera of the test's, looking at the counter.
    auto* cameras = Root::Instance()->EntityScene()->GetComponent<CameraViewComponent>();
    if (cameras == nullptr) cameras = Root::Instance()->EntityScene()->AddComponent<CameraViewComponent>();
    Platform::Node* eye = game.Host().CreateNode("TestWorldCamera");
    eye->SetPosition(counter->Position() + Platform::Vec3{0, 0, -10});
    Platform::Camera* camera = eye->AddComponent<Platform::Camera>();
    // The mapping to UI coordinates goes through this camera, so it has to be in place before the
    // hole is given its world target and the frame is run.
    cameras->mainCamera = camera;
    ESMaskHoleSystem::SetTarget(*bar, counter, false);
    game.RunFrames(1);
    // Kept for the last check. The expected positions come from the same mapping the hole is meant
    // to follow, so equality alone would also hold if the mapping ignored the camera.
    const Platform::Vec3 before = NodeOf(bar)->Position();
    EXPECT_EQ(before, UIUtil::ObjectPositionMapToUICoordsFromEntity(*counter, counter->Position()));
    // Only the camera moves and the counter stays where it is, so a change in the hole's place can
    // come from the projection alone.
    camera->GetNode().SetPosition(camera->GetNode().Position() + Platform::Vec3{2, 1, 0});
    game.RunFrames(1);
    EXPECT_EQ(NodeOf(bar)->Position(), UIUtil::ObjectPositionMapToUICoordsFromEntity(*counter, counter->Position()));
    EXPECT_NE(NodeOf(bar)->Position(), before) << "the camera moved: the hole went with the object's picture";
}

TEST_F(GuideMaskTest, AStepWhosePartIsMissingShowsAllButWhatNeedsIt) {
    BeginnerGuide& guide = *BeginnerGuideComponentSystem::Get(*UnitHelper::GetMyUnit(Client())->GetComponent<BeginnerGuideComponent>(), 1);
    Ref<BeginnerGuideStep> first = *guide.childDict.Find(1);
    Ref<BeginnerGuideStep> second = *guide.childDict.Find(2);
    // The events are published by hand, so step 2 is presented without a part having been drawn.
    // In play, drawing the part is what leads to step 2.
    EntityEventSystem::Instance()->Publish(Client(), BeginnerGuideStepHideEvent{first});
    // Step 2 points from the drawn part to the car; the board holds no part yet.
    EntityEventSystem::Instance()->Publish(Client(), BeginnerGuideStepShowEvent{second});
    game.RunFrames(30);
    EXPECT_FALSE(NodeOf(view->ESGridHole1())->ActiveSelf());
    EXPECT_FALSE(NodeOf(view->ESItemHole1())->ActiveSelf());
    EXPECT_TRUE(NodeOf(view->ESCarHole())->ActiveSelf());
    EXPECT_TRUE(view->E_EquipImageText()->GetNode().ActiveSelf());
    // The car hole still gets filter 1 though the step's other holes are missing: a missing part
    // must not stop the rest of the step from being set up, nor log an error.
    EXPECT_EQ(mask->holeFilterList[1]->hole.Get(), NodeOf(view->ESCarHole())->GetComponentInChildren<Platform::MaskHole>());
    EXPECT_TRUE(BeginnerGuideArrowViewSystem::Shown().empty()) << "no line without its start";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// What a step's picture shows: the holes up, the holes the two filters are bound to, the hints,
// the finger's parent and pulse, and the arrows' ends.
struct Picture {
    // Names are joined in the order they are met, each followed by a space, so the expected
    // strings need the same order and the same trailing space.
    std::string holes, filters, hints, finger, arrows;
    // True by default, so that just the row of step 8, where the dim is off, has to spell it out.
    bool dim = true;
    bool operator==(const Picture&) const = default;
};

// GoogleTest prints both pictures with this when a comparison fails. It stands in the same
// namespace as Picture so that the lookup finds it; otherwise a failure would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Picture& p) {
    return out << "{holes " << p.holes << "; filters " << p.filters << "; hints " << p.hints << "; finger " << p.finger << "; arrows "
               << p.arrows << "; dim " << p.dim << "}";
}

TEST_F(GuideMaskTest, EachStepShowsItsHolesFiltersHintsFingerAndArrows) {
    // Parts are created first so that the steps pointing at a part have one to point at. The board
    // without parts is covered by the test above.
    for (const char* part : {"1001", "1002", "1002"}) ASSERT_TRUE(game.Console().Execute(std::string("CreateItem ") + part));
    game.RunFrames(5);
    BeginnerGuide& guide = *BeginnerGuideComponentSystem::Get(*UnitHelper::GetMyUnit(Client())->GetComponent<BeginnerGuideComponent>(), 1);
    auto capture = [&](BeginnerGuideStep& step) {
        Picture p;
        for (ESMaskHole* hole : UIBeginGuideMaskSystem::Holes(*mask))
            if (NodeOf(hole)->ActiveSelf()) p.holes += NodeOf(hole)->Name() + " ";
        for (const auto& filter : mask->holeFilterList) {
            // The MaskHole component sits on a child of the hole's node, so the parent gives the
            // name that can be compared with the list of holes.
            Platform::MaskHole* bound = filter->hole.Get();
            p.filters += (bound != nullptr ? bound->GetNode().Parent()->Name() : std::string("none")) + " ";
        }
        if (view->E_EquipImageText()->GetNode().ActiveSelf()) p.hints += "equip ";
        if (view->E_MergeTextImage()->GetNode().ActiveSelf()) p.hints += "merge ";
        auto* finger = step.GetComponent<BeginnerGuideFingerView>();
        Platform::Node* hand = finger != nullptr ? finger->fingerSceneObject.Get() : nullptr;
        // Active in the hierarchy, not just in itself: a finger left under a hidden parent is not
        // on screen and must not be reported.
        if (hand != nullptr && hand->ActiveInHierarchy()) {
            auto* pulse = hand->GetComponentInChildren<Platform::TweenAnimation>(true);
            p.finger = hand->Parent()->Name() + (pulse != nullptr && pulse->IsPlaying() ? " pulsing" : " still");
        }
        // An arrow starts at a node two levels below its merge grid, so the grandparent names the
        // cell. The end is named directly.
        for (const auto& [from, to] : BeginnerGuideArrowViewSystem::Shown()) p.arrows += from->Parent()->Parent()->Name() + ">" + to->Name() + " ";
        p.dim = view->uiTransform->ActiveSelf();
        return p;
    };
    // One row per step, in order, and the order matters because a step that binds one filter
    // leaves the other as it was. Step 3 binds filter 0 to the tap hole, and filter 1 still holds
    // step 2's car hole. In the same way step 4's income bar hole stays on filter 1 through steps
    // 5 and 6, and step 8 keeps both of step 7's.
    const Picture expected[] = {
        {"ES_ForgingHole ES_GridHole_1 ", "ES_ForgingHole ES_GridHole_1 ", "", "EG_ForgingGuidePos pulsing", ""},
        {"ES_GridHole_1 ES_ItemHole_1 ES_CarHole ", "ES_GridHole_1 ES_CarHole ", "equip ", "", "ES_MergeGrid1>EG_EquipItemGuidePos "},
        {"ES_TapHole ", "ES_TapHole ES_CarHole ", "", "EG_TapGuidePos pulsing", ""},
        {"ES_IncomeHole ES_IncomeBarHole ", "ES_IncomeHole ES_IncomeBarHole ", "", "UI_BeginGuideMask pulsing", ""},
        {"ES_ForgingHole ES_GridHole_1 ", "ES_ForgingHole ES_IncomeBarHole ", "", "EG_ForgingGuidePos pulsing", ""},
        {"ES_ForgingHole ES_GridHole_1 ", "ES_ForgingHole ES_IncomeBarHole ", "", "EG_ForgingGuidePos pulsing", ""},
        {"ES_GridHole_1 ES_GridHole_2 ES_ItemHole_1 ES_ItemHole_2 ", "ES_GridHole_1 ES_GridHole_2 ", "merge ", "", "ES_MergeGrid1>ES_Item "},
        {"", "ES_GridHole_1 ES_GridHole_2 ", "", "", "", false},
        {"ES_GridHole_1 ES_ItemHole_1 ES_CarHole ", "ES_GridHole_1 ES_CarHole ", "", "", "ES_MergeGrid2>EG_EquipItemGuidePos "},
    };
    // The boot has already put step 1 up, so the first round hides step 1 and shows it again.
    // After that each round hides the step shown in the round before.
    Ref<BeginnerGuideStep> shown = *guide.childDict.Find(1);
    for (int32_t id = 1; id <= 9; ++id) {
        SCOPED_TRACE("step " + std::to_string(id));
        Ref<BeginnerGuideStep> step = *guide.childDict.Find(id);
        EntityEventSystem::Instance()->Publish(Client(), BeginnerGuideStepHideEvent{shown});
        EntityEventSystem::Instance()->Publish(Client(), BeginnerGuideStepShowEvent{step});
        game.RunFrames(5);
        EXPECT_EQ(capture(*step), expected[id - 1]);
        shown = step;
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(GuideMaskTest, ASteadyFrameWithTheMaskAndItsHolesAllocatesNothing) {
    // Stopped so that no idle payment falls into the counted frames and adds allocations of its
    // own.
    game.StopIdlePayments();
    // Gives one hole a world object to follow, so that this kind of following is part of what is
    // measured.
    ESMaskHoleSystem::SetTarget(*view->ESIncomeBarHole(), IncomeCounter(), false);
    game.RunFrames(30);
    // Made after 30 frames of settling, so that buffers which grow once and are then reused do not
    // count.
    TestSupport::AllocationCounter counter;
    game.RunFrames(4);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(GuideMaskTest, LaterStepsTakeTheirViewsFromThePool) {
    auto* pool = Client().GetComponent<SceneObjectPoolContainer>();
    // 99 stands for a key without a pool. Returning 0 there would look the same as a pool whose
    // objects are all in use, which is what the test wants to see.
    auto Free = [&](const char* key) { return pool->pools.count(key) ? pool->pools.at(key).size() : size_t{99}; };
    EXPECT_EQ(Free(BeginnerGuideFingerView::AssetKey), 0u) << "step 1's finger is out";
    // A real press plays step 1 to its end, so the finger goes back to the pool by the guide's own
    // path before step 2 asks for one. Were a new finger made instead, the old one would lie free
    // and the count below would be 1.
    ASSERT_TRUE(game.Host().Pointers().Press(DrawButton()).Clicked());
    game.RunFrames(30);
    // Step 2 shows a line arrow with a finger of its own: step 1's finger serves it.
    EXPECT_EQ(Free(BeginnerGuideFingerView::AssetKey), 0u);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
