// The flying chest on the game's fake clocks: its hop points, targets and bent paths for known
// draws, the entry and the hops, the untapped chest's stay and exit, the tap that pays first, a
// full board, and a quit during the put.
#include "FlyingFixture.h"

#include "ads/view/FlyingObjectView.h"
#include "core/RandomGenerator.h"
#include "merge/MergeGridComponent.h"
#include "merge/view/ESBoxBtn.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/window/UILackOfGrid.h"
#include "merge/window/UIMerge.h"
#include "platform/Controls.h"
#include "platform/Tweens.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UINoSpace.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <cmath>
#include <stdexcept>

using namespace Quarvel;
using namespace FlyingTest;
using V = FlyingObjectViewSystem;
using Kind = EFlyingObjectType;

namespace {

class FlyingObjectViewTest : public FlyingFixture {
public:
    // One money chest, the gate open and its first appearance on screen.
    FlyingObjectView& Appeared() {
        Fresh({Row(Kind::NormalChest, 60, 300)});
        Unlock();
        // Leaves the chest 0.2 s into its appearance. Tests that step through the flight start
        // from this offset, so changing it moves all their checkpoints.
        Seconds(120.2);
        FlyingObjectView* view = Gift(Kind::NormalChest).GetComponent<FlyingObjectView>();
        if (view == nullptr || !view->templateObjTransform) throw std::logic_error("the chest did not appear");
        return *view;
    }
    static Platform::Node& Chest(FlyingObjectView& view) { return *view.templateObjTransform.Get(); }
    bool Waiting() { return WrapRepeatedTimerSystem::HasTimer(*Gifts().reappearTimer); }
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    MergeGridComponent& Board() { return *MergeGridComponentSystem::GetMy(Current()); }
    // Searches the whole board by gift id, so a second box from the same gift is found whichever
    // cell it landed in.
    int BoxCells(int32_t giftId) {
        int n = 0;
        for (const auto& [id, grid] : Board().childDict) n += grid->boxGiftId == giftId ? 1 : 0;
        return n;
    }
    // Looks for the box in the window, not in the model: a cell can hold a box before its widget
    // exists. Null covers a missing merge window, a cell without a widget or children, and a box
    // already disposed.
    ESBoxBtn* BoxWidget(const MergeGrid& grid) {
        UIMerge* merge = UIMergeSystem::Find(Client());
        ESMergeGrid* cell = merge == nullptr ? nullptr : UIMergeSystem::GetGrid(*merge, grid.configId);
        if (cell == nullptr || cell->ChildrenOrNull() == nullptr) return nullptr;
        for (Entity* child : *cell->ChildrenOrNull())
            if (auto* box = dynamic_cast<ESBoxBtn*>(child); box != nullptr && !box->IsDisposed()) return box;
        return nullptr;
    }
};

// The tolerance applies to each axis separately, not to the distance between the points.
bool Near(Platform::Vec3 a, Platform::Vec3 b, float tolerance = 0.5f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

TEST(FlyingObjectViewPointsTest, TheSevenHopPointsOfAScreen) {
    const std::vector<Platform::Vec2> points = V::ScreenPoints(1242, 2688);
    // The points lie on sixths of the screen: 1242 / 6 is 207 and 2688 / 6 is 448. The columns are
    // therefore 207, 828 and 1035 (one, four and five sixths), and the rows 1344, 1792 and 2240
    // (three, four and five sixths).
    const std::vector<Platform::Vec2> expected{{207, 2240}, {1035, 2240}, {207, 1344}, {1035, 1344},
                                               {828, 1792}, {207, 1792},  {1035, 1792}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
    }
}

TEST(FlyingObjectViewPointsTest, ABentPathForKnownDraws) {
    // The first seeding reads the three draws ahead and the second rewinds the generator, so
    // GetMovePath takes the same three for its inner points, in that order.
    RandomGenerator::SetSeed(11);
    const float f1 = RandomGenerator::RandFloat01();
    const float f2 = RandomGenerator::RandFloat01();
    const float f3 = RandomGenerator::RandFloat01();
    RandomGenerator::SetSeed(11);
    const std::vector<Platform::Vec3> path = V::GetMovePath({100, 200, 3}, {400, 500, 7}, 5);
    ASSERT_EQ(path.size(), 5u);
    // The x values divide the way from 100 to 400 into four steps of 75. A draw moves an inner
    // point by at most 0.1, so the tolerance of 1e-3 is tight enough to notice a wrong or swapped
    // draw.
    const std::vector<Platform::Vec3> expected{{100, 240, 3},
                                               {175, 240 + 0.05f + 0.1f * f1, 12},
                                               {250, 240 - 0.15f + 0.1f * f2, 12},
                                               {325, 240 + 0.05f + 0.1f * f3, 12},
                                               {400, 500, 7}};
    for (size_t i = 0; i < path.size(); ++i) EXPECT_TRUE(Near(path[i], expected[i], 1e-3f)) << i;
}

TEST(FlyingObjectViewPointsTest, TheCurveRunsThroughItsPointsTenSamplesASegment) {
    const std::vector<Platform::Vec3> points{{0, 0, 0}, {100, 50, 0}, {200, 0, 0}};
    const std::vector<Platform::Vec3> samples = Platform::Tweens::CatmullRomSamples(points);
    // Three points make two segments of ten samples each, plus the closing point: 21. Point k
    // therefore sits at sample 10 * k.
    ASSERT_EQ(samples.size(), 21u);
    EXPECT_TRUE(Near(samples[0], points[0], 1e-4f));
    EXPECT_TRUE(Near(samples[10], points[1], 1e-4f));
    EXPECT_TRUE(Near(samples[20], points[2], 1e-4f));
    // The first half of the easing is 2 * t * t, so 0.25 gives 0.125; the second half mirrors it,
    // so 0.75 gives 1 - 0.125.
    EXPECT_FLOAT_EQ(Platform::Tweens::InOutQuad(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Platform::Tweens::InOutQuad(0.75f), 0.875f);
}

TEST_F(FlyingObjectViewTest, ANewTargetNeverKeepsTheColumnOfTheLastOne) {
    FlyingObjectView& view = Appeared();
    ASSERT_EQ(view.posList.size(), 7u);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomGenerator::SetSeed(seed);
        const Platform::Vec3 before = view.repeatPos;
        const int32_t index = view.randomIndex;
        V::RandomPos(view);
        // A draw may leave the index as it was, and then there is nothing to compare. Several of
        // the seven points share a column, so a new index alone would not prove a sideways move;
        // the x value has to differ.
        if (view.randomIndex != index) {
            EXPECT_NE(view.repeatPos.x, before.x) << "seed " << seed;
        }
    }
}

TEST_F(FlyingObjectViewTest, TheEntryTakesFiveSecondsAndTheHopsTheirMoveDuration) {
    FlyingObjectView& view = Appeared();
    Platform::Node& chest = Chest(view);
    EXPECT_TRUE(chest.ActiveSelf());
    EXPECT_EQ(view.animTime, 3.0f);
    EXPECT_EQ(view.waitTime, 2.0f);
    EXPECT_EQ(view.rewardDisappearTime, 20.0f);
    // Copied now, because repeatPos is overwritten with the first hop's target as soon as the
    // entry ends.
    const Platform::Vec3 target = view.repeatPos;
    // Counted from the appearance, with 0.2 s already gone: 4.8 s is still the entry and 5.1 s is
    // past it. The hop from 5 s to 8 s is checked at 7.9 s and 8.2 s, the pause until 10 s at 9.7
    // s, and the next hop at 10.3 s.
    Seconds(4.6);
    EXPECT_TRUE(view.moveTw.IsActive()) << "still entering";
    EXPECT_FALSE(Near(chest.LocalPosition(), target));
    Seconds(0.3);
    EXPECT_FALSE(view.moveTw.IsActive()) << "in at 5 s";
    EXPECT_TRUE(view.repeatTw.IsActive()) << "the first hop follows at once";
    const Platform::Vec3 hop = view.repeatPos;
    EXPECT_NE(hop.x, target.x) << "the first hop crosses to another column";
    Seconds(2.8);
    EXPECT_TRUE(view.repeatTw.IsActive());
    Seconds(0.3);
    EXPECT_FALSE(view.repeatTw.IsActive()) << "a hop lasts 3 s";
    EXPECT_TRUE(Near(chest.LocalPosition(), hop, 1));
    Seconds(1.5);
    EXPECT_TRUE(Near(chest.LocalPosition(), hop, 1)) << "a 2 s pause at the target";
    Seconds(0.6);
    EXPECT_TRUE(view.repeatTw.IsActive()) << "the next hop";
}

TEST_F(FlyingObjectViewTest, AnUntappedChestLeavesAtTwentySecondsThroughTheMiddleAndTheNextComesAnIntervalLater) {
    FlyingObjectView& view = Appeared();
    Platform::Node& chest = Chest(view);
    // The stay is counted on the unscaled clock: a stopped world clock does not shorten it.
    Seconds(19.5);
    EXPECT_FALSE(view.isRecycle);
    Seconds(0.7);
    EXPECT_TRUE(view.isRecycle) << "leaving at 20 s";
    Seconds(1.1);
    EXPECT_TRUE(Near(chest.LocalPosition(), view.endPos, 1)) << "back at the middle in 1 s";
    Seconds(1.0);
    EXPECT_TRUE(chest.ActiveSelf());
    Seconds(3.2);
    EXPECT_FALSE(chest.ActiveSelf()) << "the exit path done";
    EXPECT_TRUE(Waiting());
    // The size of the trace is compared, so an event of whatever kind during the wait would fail
    // the test, not only an appearance.
    const size_t before = Trace().size();
    Seconds(119);
    EXPECT_EQ(Trace().size(), before);
    Seconds(1.5);
    EXPECT_EQ(Count("appear 1"), 2);
    EXPECT_TRUE(Chest(view).ActiveSelf()) << "the same pooled chest comes back";
}

TEST_F(FlyingObjectViewTest, ATapPaysTheBoxAtOnceShowsItsWidgetAfterThePutAndIgnoresASecondTap) {
    FlyingObjectView& view = Appeared();
    auto [found, cell] = MergeGridComponentSystem::GetEmptyGrid(Board());
    ASSERT_TRUE(found);
    // The argument true includes inactive children in the search.
    Platform::Button* button = Chest(view).GetComponentInChildren<Platform::Button>(true);
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // Checked before a frame has run: the box is in the model as soon as the tap is handled, and
    // the flight to the cell is only shown afterwards.
    EXPECT_EQ(cell->boxGiftId, 1) << "the cell holds the box before the put";
    EXPECT_EQ(BoxWidget(*cell), nullptr);
    Seconds(0.5);
    button->onClick.Invoke();
    // A second box would have gone to another empty cell, so the whole board is counted and not
    // just this cell.
    EXPECT_EQ(BoxCells(1), 1) << "the second tap is ignored";
    Seconds(0.4);
    EXPECT_EQ(Count("box 1"), 1);
    EXPECT_FALSE(Chest(view).ActiveSelf());
    EXPECT_TRUE(Waiting()) << "the wait for the next gift started";
    game.RunFrames(10);
    EXPECT_NE(BoxWidget(*cell), nullptr) << "the box's widget follows the put";
}

TEST_F(FlyingObjectViewTest, AQuitDuringThePutKeepsTheBox) {
    FlyingObjectView& view = Appeared();
    auto [found, cell] = MergeGridComponentSystem::GetEmptyGrid(Board());
    ASSERT_TRUE(found);
    // The restart replaces the board, so the cell is remembered by its id and looked up again
    // afterwards.
    const int32_t cellId = cell->configId;
    V::OnFlyButton(Ref<FlyingObjectView>(view)).Coroutine();
    // Stops 0.2 s into the put, before its box event is due. The box survives because the tap had
    // already written it to the cell.
    Seconds(0.2);
    ASSERT_TRUE(Restart());
    EXPECT_EQ(MergeGridComponentSystem::Get(Board(), cellId)->boxGiftId, 1);
}

TEST_F(FlyingObjectViewTest, AFullBoardShowsTheNoticeAndTheChestVanishesWithTheWaitStarted) {
    FlyingObjectView& view = Appeared();
    FillBoard();
    // Taken after filling, since those boxes have id 1 as well. An unchanged count then means that
    // the tap placed none.
    const int boxes = BoxCells(1);
    V::OnFlyButton(Ref<FlyingObjectView>(view)).Coroutine();
    game.RunFrames(5);
    // Either of the two windows counts as the notice, so the test does not depend on which one the
    // game picks.
    const bool notice = UIComponentSystem::IsWindowInVisible(Windows(), &UILackOfGrid::StaticType()) ||
                        UIComponentSystem::IsWindowInVisible(Windows(), &UINoSpace::StaticType());
    EXPECT_TRUE(notice);
    EXPECT_EQ(BoxCells(1), boxes);
    EXPECT_FALSE(Chest(view).ActiveSelf());
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Count("box 1"), 0);
}

TEST_F(FlyingObjectViewTest, AChestDueWhileTheWorldIsHiddenStaysHiddenAndTheWaitStartsAgain) {
    FlyingObjectView& view = Appeared();
    // The visible chest is put away first, so the appearance below starts from a hidden one.
    // Appear is called directly while the world is hidden, without waiting for the spawn timer,
    // which would not send a gift in that state.
    V::DoRecycle(view);
    WorldComponentSystem::GetCurrent(Current())->isShow = false;
    V::Appear(view);
    EXPECT_FALSE(Chest(view).ActiveSelf());
    EXPECT_TRUE(view.isRecycle);
    EXPECT_TRUE(Waiting());
}

} // namespace
