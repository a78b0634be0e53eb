// The paged carousel: three pages on a scroll bar, moved page by page on the scaled clock.
#include "../ScrollFixture.h"

#include "platform/Controls.h"
#include "ui/scroll/LoopMenuControl.h"

using namespace Quarvel;
using namespace scrolltest;
using Platform::Node;

namespace {

// Drives the carousel through its control and watches the scroll bar, whose value from 0 to 1 says
// where the pages stand. The listener collects every value the bar announces, so tests can tell a
// silent change from an announced one.
class LoopMenuControlTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        menu = Make("Carousel");
        control = menu->GetComponent<LoopMenuControl>();
        bar = menu->Find("Bar")->GetComponent<Platform::Scrollbar>();
        bar->onValueChanged.AddListener([this](float v) { notified.push_back(v); });
        host.RunFrames(1);
    }
    // Pages go from the end, so P0 and those after it keep their indices. The loop relies on
    // Destroy lowering ChildCount at once. It only removes pages and cannot bring any back.
    void KeepPages(size_t count) {
        Node* pages = menu->Find("Pages");
        while (pages->ChildCount() > count) host.Destroy(pages->Child(pages->ChildCount() - 1));
    }
    // Frames worth `seconds` of the 60 a second.
    void RunSeconds(double seconds) { host.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // These point into the tree built by Make and must not be used once the menu is destroyed.
    Node* menu = nullptr;
    LoopMenuControl* control = nullptr;
    Platform::Scrollbar* bar = nullptr;
    std::vector<float> notified;
};

// The entries spread evenly over the bar, a spacing of 1 / (pages - 1) apart: three pages give
// 0.5. One page or none gets a spacing of 0, which avoids dividing by zero.
TEST_F(LoopMenuControlTest, PagesGiveEvenEntries) {
    EXPECT_FLOAT_EQ(control->animeTime, 0.4f);
    struct Case {
        size_t pages;
        std::vector<float> entries;
        float spacing;
    };
    // The page counts must fall from case to case, since KeepPages can only take pages away.
    const Case cases[] = {{3, {0, 0.5f, 1}, 0.5f}, {2, {0, 1}, 1}, {1, {0}, 0}, {0, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        KeepPages(c.pages);
        control->InitContent();
        EXPECT_EQ(control->itemList, c.entries);
        EXPECT_FLOAT_EQ(control->itemSpacing, c.spacing);
    }
}

TEST_F(LoopMenuControlTest, RightButtonAlignsOverTheAnimationTime) {
    control->InitContent();
    control->SetActiveIndexCurrent(0);
    KivTask<> move = control->OnRightBtn();
    // The index changes at the press, before the bar has moved; onMove then holds off further
    // presses until the move is over.
    EXPECT_EQ(control->activeIndex, 1);
    EXPECT_TRUE(control->onMove);
    RunSeconds(0.2);
    EXPECT_FALSE(move.IsCompleted());
    // Half of the 0.4 s has passed, so an even move would stand at 0.25; the wide band leaves room
    // for easing.
    EXPECT_GT(bar->Value(), 0.1f);
    EXPECT_LT(bar->Value(), 0.4f);

    // A press while it moves is ignored.
    KivTask<> ignored = control->OnRightBtn();
    EXPECT_TRUE(ignored.IsCompleted());
    EXPECT_EQ(control->activeIndex, 1);

    RunSeconds(0.15);
    EXPECT_FALSE(move.IsCompleted()); // 0.35 s in
    // The 12, 9 and 6 frames run so far add up to 27, or 0.45 s, just past the 24 frames that the
    // animation takes.
    RunSeconds(0.1);
    ASSERT_TRUE(move.IsCompleted());
    move.GetResult();
    EXPECT_FALSE(control->onMove);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(control->activeIndex, 1);
    EXPECT_EQ(control->GetCurrentActive(), menu->Find("Pages/P1"));
    // The bar moved in steps that told its listeners, never backwards.
    ASSERT_GT(notified.size(), 10u);
    for (size_t i = 1; i < notified.size(); ++i) EXPECT_GE(notified[i], notified[i - 1]);

    // This press counts only because the first move has finished and cleared onMove.
    KivTask<> back = control->OnLeftBtn();
    RunSeconds(0.5);
    ASSERT_TRUE(back.IsCompleted());
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    EXPECT_EQ(control->activeIndex, 0);
}

TEST_F(LoopMenuControlTest, AtTheLastPageTheButtonOnlyReEvaluates) {
    control->InitContent();
    control->SetActiveIndexCurrent(2);
    // 0.6 lies 0.1 from the middle page's entry, within half a spacing (0.25), so the press at the
    // last page turns the index from 2 to 1 and leaves the bar where it is.
    bar->SetValueWithoutNotify(0.6f); // left near the middle page
    KivTask<> press = control->OnRightBtn();
    EXPECT_TRUE(press.IsCompleted());
    EXPECT_FALSE(control->onMove);
    EXPECT_EQ(control->activeIndex, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.6f);

    control->SetActiveIndexCurrent(0);
    EXPECT_TRUE(control->OnLeftBtn().IsCompleted());
    EXPECT_EQ(control->activeIndex, 0);
}

TEST_F(LoopMenuControlTest, SetActiveIndexTakesThePageWithinHalfASpacing) {
    control->InitContent();
    struct Case {
        float value;
        int active;
    };
    // Starting from page 0 each time; exactly half way belongs to neither.
    for (Case c : {Case{0.1f, 0}, Case{0.3f, 1}, Case{0.74f, 1}, Case{0.76f, 2}, Case{0.25f, 0}}) {
        // The reset lets the last case show that nothing was chosen: 0.25 is exactly 0.25 from
        // both 0 and 0.5, so the index keeps its old value, which would otherwise be the 2 left by
        // 0.76. In the same way 0.74 is 0.24 from page 1, and 0.76 is 0.24 from page 2.
        control->activeIndex = 0;
        bar->SetValueWithoutNotify(c.value);
        control->SetActiveIndex();
        EXPECT_EQ(control->activeIndex, c.active) << c.value;
    }
}

TEST_F(LoopMenuControlTest, OnePageNeitherDividesNorMoves) {
    KeepPages(1);
    control->InitContent();
    control->SetActiveIndexCurrent(0);
    // A single page is both first and last, so either button finds no page to go to and its task
    // is complete on return.
    for (int i = 0; i < 2; ++i) {
        KivTask<> press = i == 0 ? control->OnRightBtn() : control->OnLeftBtn();
        EXPECT_TRUE(press.IsCompleted());
        EXPECT_EQ(control->activeIndex, 0);
        EXPECT_FLOAT_EQ(bar->Value(), 0);
    }
    KivTask<> align = control->ListItemAlign();
    RunSeconds(0.5);
    ASSERT_TRUE(align.IsCompleted());
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    EXPECT_EQ(control->GetCurrentActive(), menu->Find("Pages/P0"));
}

TEST_F(LoopMenuControlTest, ListItemAlignReturnsToTheActivePage) {
    control->InitContent();
    control->SetActiveIndexCurrent(2);
    bar->SetValueWithoutNotify(0.8f);
    KivTask<> align = control->ListItemAlign();
    // 30 frames outlast the 24 of the animation, so the bar must have come to rest on entry 2,
    // which is 1.
    RunSeconds(0.5);
    ASSERT_TRUE(align.IsCompleted());
    EXPECT_FLOAT_EQ(bar->Value(), 1);
}

TEST_F(LoopMenuControlTest, EnablingSetsTheBarSilently) {
    control->InitContent();
    control->SetActiveIndexCurrent(1);
    control->SetEnabled(false);
    bar->SetValueWithoutNotify(0.9f);
    // Clearing just before the enabling means that only values announced by the enabling itself
    // would be found below.
    notified.clear();
    control->SetEnabled(true);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_TRUE(notified.empty());
}

TEST_F(LoopMenuControlTest, AControlDestroyedWhileMovingStops) {
    control->InitContent();
    KivTask<> move = control->OnRightBtn();
    // Three frames leave the move well short of its 24, so the menu goes away with the task still
    // waiting. The task must then end by itself without logging an error, and from here on only
    // the task and the log are read.
    host.RunFrames(3);
    host.Destroy(menu);
    RunSeconds(0.5);
    EXPECT_TRUE(move.IsCompleted());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
