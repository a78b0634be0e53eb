// The guide's triggers on the dynamic bus: which windows start the waiting guide and test the
// running step, in one publication, and that nothing reaches either when neither listens.
#include "BeginnerGuideFixture.h"

#include "core/DynamicEventSystem.h"
#include "merge/MergeEvents.h"
#include "merge/window/UIMerge.h"
#include "merge/window/UIMergeNewLevel.h"
#include "stages/window/UIStageSelect.h"
#include "ui/window/UIWindowEvents.h"
#include "world/WorldEvents.h"
#include "world/window/UIMain.h"

using namespace Quarvel;
using namespace GuideTest;

namespace {

// Publishes window and game events on the dynamic bus and checks which of them start the waiting
// guide or complete its running step. Publish sends the event from the client scene and runs one
// frame, after which the tests read IsRunning, currentId and the Trace. Window makes a bare window
// that carries just its type, since the type is what tells one case from the next. Conditions are
// arranged before an event is sent, so that an event which does reach a step has a visible effect.
class BeginnerGuideTriggerTest : public BeginnerGuideFixture {
protected:
    template <class E>
    void Publish(E e) {
        DynamicEventSystem::Instance()->Publish(Client(), std::move(e));
        Frames(1);
    }
    Ref<UIWindow> Window(const EntityType& type) {
        auto* window = Client().AddChild<UIWindow>();
        // The window keeps a pointer to the type, so the type must outlive it. Callers pass the
        // result of StaticType().
        window->WindowId = &type;
        return Ref<UIWindow>(*window);
    }
};

TEST_F(BeginnerGuideTriggerTest, TheMergeWindowsShowStartsTheGuideAndTestsStepOneAtOnce) {
    Put(1, 1001); // step 1 is met already
    Publish(ShowWindowEvent{Window(UIMerge::StaticType())});
    EXPECT_TRUE(BeginnerGuideSystem::IsRunning(Guide()));
    EXPECT_EQ(Guide().currentId, 2) << "step 1 was tested by the show that started it";
    // One event gives all three entries: the guide starts, step 1 is found met and hidden, and
    // step 2 shows. It stops there because no part has been fitted.
    EXPECT_EQ(Trace(), (Strings{"show 1", "hide 1", "show 2"}));
}

TEST_F(BeginnerGuideTriggerTest, OnlyTheMergeWindowsShowAndTheNewPartWindowsHideReachTheGuide) {
    struct Case {
        const char* what;
        bool show;
        const EntityType* window;
        bool starts;
    } cases[] = {
        {"the main screen's show", true, &UIMain::StaticType(), false},
        {"the new-part window's show", true, &UIMergeNewLevel::StaticType(), false},
        {"the merge window's hide", false, &UIMerge::StaticType(), false},
        {"the new-part window's hide", false, &UIMergeNewLevel::StaticType(), true},
        {"the merge window's show", true, &UIMerge::StaticType(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are left unedited. The fresh guide matters because one started by an earlier
        // case would still be running in the next.
        Fresh(StepRows([](auto&) {}));
        if (c.show)
            Publish(ShowWindowEvent{Window(*c.window)});
        else
            Publish(HideWindowEvent{Window(*c.window)});
        EXPECT_EQ(BeginnerGuideSystem::IsRunning(Guide()), c.starts);
    }
}

// The chapter map's show tests the running step but never starts the guide.
TEST_F(BeginnerGuideTriggerTest, TheChapterMapsShowTestsTheRunningStep) {
    Publish(ShowWindowEvent{Window(UIStageSelect::StaticType())});
    EXPECT_FALSE(BeginnerGuideSystem::IsRunning(Guide()));
    StartGuide();
    ASSERT_EQ(Guide().currentId, 1);
    // Step 1 is met from here on, so whether the guide moves depends only on which window's show
    // is published next.
    Put(1, 1001);
    Publish(ShowWindowEvent{Window(UIMain::StaticType())});
    EXPECT_EQ(Guide().currentId, 1) << "another window's show tests nothing";
    Publish(ShowWindowEvent{Window(UIStageSelect::StaticType())});
    EXPECT_EQ(Guide().currentId, 2);
}

TEST_F(BeginnerGuideTriggerTest, TheNewPartWindowsHideResumesTheGuideAndTestsStepEightInOnePublication) {
    StartGuide();
    // Completes steps 1 to 7 directly instead of playing them, then sets the current step to 8 by
    // hand. After the reboot the guide is loaded but not running, which is the state a resume
    // starts from.
    for (int32_t id = 1; id < 8; ++id) BeginnerGuideStepSystem::Complete(Step(id));
    Guide().currentId = 8;
    Reboot();
    // Neither of these two events may resume the guide: the first is a hide of the wrong window,
    // the second a show of the right one.
    Publish(HideWindowEvent{Window(UIMain::StaticType())});
    Publish(ShowWindowEvent{Window(UIMergeNewLevel::StaticType())});
    EXPECT_FALSE(BeginnerGuideSystem::IsRunning(Guide()));
    Publish(HideWindowEvent{Window(UIMergeNewLevel::StaticType())});
    EXPECT_TRUE(BeginnerGuideSystem::IsRunning(Guide()));
    EXPECT_EQ(Guide().currentId, 9) << "step 8 met by the hide that resumed it";
}

TEST_F(BeginnerGuideTriggerTest, WithNoStepRunningTheBoardsAndWorldsEventsReachNeitherGuide) {
    // Meets step 1 in advance, so if one of the events below did reach the guide and its step, the
    // step would complete and the last check would fail.
    Put(1, 1001);
    Publish(DrawItemEvent{});
    Publish(NewMergeItemEvent{});
    Publish(IdleInComeLevelUpEvent{});
    Publish(IdleOnTapEvent{});
    EXPECT_FALSE(BeginnerGuideSystem::IsRunning(Guide())) << "only a window's show or hide starts the guide";
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(Step(1).isComplete);
}

} // namespace
