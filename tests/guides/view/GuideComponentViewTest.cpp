// The dialog guide's arrangement of the screen, line by line as the chain visits them: what is
// hidden and shown, dragging, the dialog's own mask; what other code shows is hidden again the
// next frame; the end gives everything back; a line goes on without what is not loaded.
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "guides/GuideComponent.h"
#include "ui/media/SkeletonViewComponent.h"
#include "platform/Skeleton.h"
#include "guides/view/GuideComponentView.h"
#include "guides/window/UIBeginGuideMask.h"
#include "guides/window/UIGuild.h"
#include "merge/window/UIMerge.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGame.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
GuideComponent& Guide() { return *GuideComponentSystem::Of(Client()); }

// Gives null for a window that is not loaded, which the test without the mask window uses as its
// precondition.
Platform::Node* Root(UIComponentSystem::WindowKey key) {
    UIWindow* window = UIComponentSystem::GetWindow(*Client().GetComponent<UIComponent>(), key);
    return window != nullptr ? window->UITransform() : nullptr;
}
// Needs the main window loaded, because the result of Root is used without a check.
Platform::Node* MainPart(const char* path) { return Root(&UIMain::StaticType())->Find(path); }
// Reads the node's own flag, not its parents', so a part can count as active inside a hidden
// window. A null node counts as not active.
bool Active(Platform::Node* node) { return node != nullptr && node->ActiveSelf(); }

class GuideComponentViewTest : public ::testing::Test {
protected:
    // Both guide switches have to be set before game.Boot runs. The function returns void because
    // the ASSERT macros need that.
    void Boot(bool beginner) {
        game.beginnerGuide = beginner;
        game.dialogGuide = beginner;
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
    }
    // Starts the line directly, so a case does not depend on what the line before needs in order
    // to finish.
    void Show(int32_t line) {
        GuideComponentSystem::Start(Guide(), line);
        game.RunFrames(150); // the car's assembly and the typing are over
    }
    TestSupport::HeadlessGame game;
};

TEST_F(GuideComponentViewTest, EachLineArrangesTheScreenAndTheEndGivesItBack) {
    Boot(true);
    // -1: not touched by the line (what it was before), 0 hidden, 1 shown.
    struct Case {
        int32_t line;
        int merge, mask, tapTip;
        // The same -1, 0 or 1, compared with DragDropComponent's CanDrag.
        int drag;
        // Has no "not touched" value: it is compared on each line but 17.
        bool dialogMask;
    };
    const Case cases[] = {
        {1, -1, -1, -1, -1, false}, {2, 0, 0, -1, -1, false}, {3, 0, 0, -1, -1, false},  {4, 1, 1, -1, -1, false},
        {5, 1, 1, -1, -1, false},   {6, 1, 0, 0, -1, true},   {7, 1, 0, 0, -1, true},    {8, 1, 1, 1, -1, false},
        {9, 1, 1, 1, -1, false},    {10, 1, 0, 0, -1, true},  {11, 1, 1, 0, -1, false},  {12, 1, 1, 0, 0, false},
        {13, 1, 1, 0, 1, false},    {14, 1, 1, 0, 0, false},  {15, 1, 1, 0, 0, false},   {16, 1, 1, 0, 0, false},
        {17, 1, 1, 0, 1, false},
    };
    // Both roots are fetched once and reused for all 17 lines, so the two windows have to stay
    // loaded throughout.
    Platform::Node* merge = Root(&UIMerge::StaticType());
    Platform::Node* mask = Root(&UIBeginGuideMask::StaticType());
    ASSERT_NE(mask, nullptr) << "the beginner guide's first step loaded it";
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        Show(c.line);
        // These four bars stay hidden on all the lines, 17 included, so they need no column in the
        // table.
        for (const char* bar : {"Panel/EG_StageInfo", "Panel/EG_LeftBar", "Panel/EG_RightBar", "Panel/EG_NewPartBar"})
            EXPECT_FALSE(Active(MainPart(bar))) << bar;
        EXPECT_FALSE(Active(merge->Find("Panel/EG_MergeGridGroupGroup")));
        EXPECT_EQ(Active(Root(&UICurrencyBar::StaticType())), c.line >= 10);
        if (c.merge >= 0) {
            EXPECT_EQ(Active(merge), c.merge == 1);
        }
        if (c.mask >= 0) {
            EXPECT_EQ(Active(mask), c.mask == 1);
        }
        if (c.tapTip >= 0) {
            EXPECT_EQ(Active(MainPart("Panel/EG_TapTip")), c.tapTip == 1);
        }
        if (c.drag >= 0) {
            EXPECT_EQ(DragDropComponent::Instance->CanDrag, c.drag == 1);
        }
        UIGuild* dialog = UIComponentSystem::GetWindow<UIGuild>(*Client().GetComponent<UIComponent>());
        ASSERT_NE(dialog, nullptr);
        if (c.line != 17) {
            // Compares addresses: the dialog must point at the very row the guide stands on, not
            // at an equal copy.
            EXPECT_EQ(dialog->guild, &Guide().DocGuide());
            EXPECT_EQ(UIGuildSystem::View(*dialog)->E_MaskImage()->GetNode().ActiveSelf(), c.dialogMask);
        }
        if (c.line == 3) {
            merge->SetActive(true); // shown by other code
            game.RunFrames(1);
            EXPECT_FALSE(Active(merge)) << "hidden again the next frame";
        }
    }
    GuideComponentSystem::NextGuild(Guide());
    game.RunFrames(2);
    EXPECT_EQ(Guide().curId, 0);
    for (const char* part : {"Panel/EG_StageInfo", "Panel/EG_LeftBar", "Panel/EG_RightBar", "Panel/EG_NewPartBar", "Panel/EG_TapTip"})
        EXPECT_TRUE(Active(MainPart(part))) << part;
    EXPECT_TRUE(Active(Root(&UICurrencyBar::StaticType())));
    EXPECT_TRUE(DragDropComponent::Instance->CanDrag);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(*Client().GetComponent<UIComponent>(), &UIGuild::StaticType()));
    EXPECT_TRUE(Guide().GetComponent<GuideComponentView>()->hideTransform.empty());
}

TEST_F(GuideComponentViewTest, ALineGoesOnWithoutTheMaskWindowWithOneWarning) {
    Boot(false); // no beginner step ever loaded the mask
    ASSERT_EQ(Root(&UIBeginGuideMask::StaticType()), nullptr);
    Show(6);
    // Exactly one, after 150 frames: the warning must not come again with each frame.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "line 6 goes without UI_BeginGuideMask"), 1);
    EXPECT_FALSE(Active(MainPart("Panel/EG_TapTip")));
    EXPECT_FALSE(Active(Root(&UICurrencyBar::StaticType())));
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(*Client().GetComponent<UIComponent>(), &UIGuild::StaticType()));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(GuideComponentViewTest, ASteadyFrameWithTheViewReHidingAllocatesNothing) {
    Boot(true);
    Show(12);
    // Lets one-time work finish first. The counter is made after this, so that it sees the single
    // steady frame only.
    game.RunFrames(120);
    TestSupport::AllocationCounter counter;
    game.RunFrames(1);
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace

namespace {

TEST_F(GuideComponentViewTest, Line2PutsTheCarTogetherPartByPartThenDrifts) {
    Boot(true);
    SkeletonViewComponent* skeleton = UnitHelper::GetMyCar(Client())->GetComponent<UnitView>()->GetComponent<SkeletonViewComponent>();
    ASSERT_NE(skeleton, nullptr);
    // Reads the skin afresh at each call, and counts a missing skeleton or skin as 0 attachments.
    auto attachments = [&] {
        const Platform::Skin* skin = skeleton->skeleton != nullptr ? skeleton->skeleton->GetSkin() : nullptr;
        return skin != nullptr ? skin->Entries().size() : 0u;
    };
    Platform::SkeletonRecorder::Instance().Clear();
    // Show would not do here: its 150 frames run past all the stages, the last of which is sampled
    // at frame 55.
    GuideComponentSystem::Start(Guide(), 2);
    game.RunFrames(1);
    // Each stage 300 ms (18 frames) after the one before puts more on the car.
    std::vector<size_t> counts{attachments()};
    // Starts at 1 because the first count is already taken. The samples fall on frames 1, 19, 37
    // and 55.
    for (int stage = 1; stage < 4; ++stage) {
        game.RunFrames(18);
        counts.push_back(attachments());
    }
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GT(counts[i], counts[i - 1]) << "stage " << i;
    size_t sets = 0;
    std::string lastAnimation;
    // Gives a fifth SetSkin time to appear if there were one, and the closing animation time to
    // start.
    game.RunFrames(30);
    for (const auto& e : Platform::SkeletonRecorder::Instance().Entries()) {
        // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0.
        sets += e.call.rfind("SetSkin", 0) == 0;
        // Overwritten at each match, so the last animation set is what remains.
        if (e.call.rfind("SetAnimation", 0) == 0) lastAnimation = e.call;
    }
    EXPECT_EQ(sets, 4u) << "frame, wheels, engine, then seat and driver";
    EXPECT_NE(lastAnimation.find("loop"), std::string::npos) << "the drift loops last: " << lastAnimation;
}

} // namespace
