// The leaderboard window in the booted game: the rows around the player with the climb or the
// in-place count, chests opened as they fall due and paid once, and the way back to the world.
#include "ResultFixture.h"

#include "platform/SkeletalView.h"
#include "race/window/UISecondaryPlay.h"
#include "ui/media/ParticleViewComponent.h"
#include "world/window/UIMain.h"

#include <algorithm>
#include <vector>

using namespace Quarvel;
using namespace ResultTest;

namespace {

// Shows the leaderboard for chosen places and watches its rows, count, climb, chests and Close
// button over time. Arrange writes the places straight into the ranking data and must come before
// Open, since the window builds its rows from that data. The waits after it follow the window's
// own sequence: the old place first, then the count or climb, then any chests due, and Close last.
// The remaining helpers read what the player would see, so a hidden label counts as different from
// an empty one.
class RankWindow : public ResultFixture {
protected:
    // The player from `oldPlace` to `place` with `gain`, the rivals around it; `chests` claimed.
    void Arrange(int32_t oldPlace, int32_t place, int32_t gain, int32_t chests = 0) {
        RankingComponent& board = *RankHelper::GetRankingComponent(Current());
        Rank& player = Player();
        board.rankDict.clear();
        int32_t at = 1;
        // The rivals are numbered from 1 in the order of the dictionary, leaving a gap at the
        // player's place. For place 5 they take 1 to 4 and go on from 6, so no place is double or
        // missing.
        for (auto& [id, rank] : board.childDict) {
            if (rank.get() == &player) continue;
            if (at == place) ++at;
            // Old and new place are equal for a rival, so only the player's row has a move to
            // show.
            rank->rank = rank->oldRank = at;
            board.rankDict.TryAdd(at++, rank);
        }
        player.rank = place;
        player.oldRank = oldPlace;
        player.curAddScore = gain;
        player.getRewardCount = chests;
        // The player fills the gap only after the loop, once the rivals have their places.
        board.rankDict.TryAdd(place, Ref<Rank>(player));
        // The count is taken anew for every arrangement, so a pass in a table sees only its own
        // chests.
        gemsBefore = NumericHelper::GetGem(Current());
    }
    void Open() {
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(Windows()), &UIRank::StaticType(), Ref<Entity>(sub)).Coroutine();
        game.RunFrames(2);
        // A fatal assert in a helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(Visible<UIRank>());
    }
    std::vector<int32_t> Places() {
        std::vector<int32_t> out;
        for (const Ref<ESRank>& row : Board()->esRanks) out.push_back(row->data->rank);
        return out;
    }
    // Both ends are included. The vector is taken by value, so the start list {1, 2, 3} with 18 to
    // 22 gives eight places and leaves the argument as it was.
    static std::vector<int32_t> Span(std::vector<int32_t> out, int32_t from, int32_t to) {
        for (int32_t p = from; p <= to; ++p) out.push_back(p);
        return out;
    }
    ESRank& PlayerRow() {
        for (const Ref<ESRank>& row : Board()->esRanks)
            if (RankSystem::IsPlayer(*row->data)) return *row;
        // The return type is a reference and can't express a missing row, so the test fails by an
        // exception here.
        throw std::logic_error("no player row");
    }
    // The function hides the fixture's own Shown, so the inner call has to name the base class.
    static std::string Shown(Platform::TextLabel* text) { return ResultFixture::Shown(text) ? text->Text() : "<hidden>"; }
    std::string PlayerPlace() { return Shown(ESRankSystem::View(PlayerRow())->ES_PaiMingText()); }
    std::string PlayerGain() { return Shown(ESRankSystem::View(PlayerRow())->ES_PlayerAddText()); }
    bool CloseShown() {
        ESCloseBtn* close = UIRankSystem::View(*Board())->ES_CloseBtn();
        return ResultFixture::Shown(ESCloseBtnSystem::View(*close)->E_CloseButtonButton());
    }
    ESRankRewardProgressViewComponent& Bar() {
        return *ESRankRewardProgressSystem::View(*UIRankSystem::View(*Board())->ES_RankRewardProgress());
    }
};

TEST_F(RankWindow, RowsAroundThePlayer) {
    struct Case {
        const char* name;
        int32_t oldPlace, place;
        std::vector<int32_t> places;
    };
    // Without a climb there are eight rows: the top three and then places around the player, which
    // join into 1 to 8 for place 5. A climb needs each place it passes, so 30 to 20 lists 18 to 30
    // after the top three.
    const Case cases[] = {
        {"place 5", 6, 5, Span({}, 1, 8)},
        {"30 to 20: the climb's rows", 30, 20, Span({1, 2, 3}, 18, 30)},
        {"21 to 20: no climb", 21, 20, Span({1, 2, 3}, 18, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.oldPlace, c.place, 120);
        Open();
        Seconds(0.5);
        EXPECT_EQ(Places(), c.places);
        UIComponentSystem::HideWindow(Windows(), &UIRank::StaticType());
        // Hiding has to give the rows back, or the next pass would find the old ones in the list.
        EXPECT_TRUE(Board()->esRanks.empty());
    }
}

TEST_F(RankWindow, InPlaceTheRowShowsTheOldPlaceThenCountsUp) {
    Arrange(6, 5, 120, 4); // every chest claimed: none due
    Open();
    Seconds(0.5);
    EXPECT_EQ(PlayerPlace(), "6");
    EXPECT_EQ(PlayerGain(), "<hidden>");
    // This lands at about 3.7 s, while the count runs. The gain is visible only during that phase,
    // hidden both before and after it.
    Seconds(3.2);
    EXPECT_EQ(PlayerGain(), "+120") << "the gain rises while the score counts";
    Seconds(2);
    EXPECT_EQ(PlayerPlace(), "5");
    EXPECT_EQ(PlayerGain(), "<hidden>");
    EXPECT_TRUE(CloseShown());
}

TEST_F(RankWindow, TheClimbLiftsThePlayersRowFromItsOldPlace) {
    Arrange(30, 20, 500, 3); // the next chest at place 10
    Open();
    Seconds(0.5);
    ESRank& row = PlayerRow();
    // The rows are 1, 2, 3, 18, 19, 20, so index 5 is the new place. The row sits there in the
    // list from the start, although it still shows the old place.
    ASSERT_EQ(&row, Board()->esRanks[5].get());
    EXPECT_EQ(PlayerPlace(), "30");
    EXPECT_FALSE(CloseShown()) << "Close waits for the climb";
    Seconds(8);
    EXPECT_EQ(PlayerPlace(), "20");
    // During the climb the row may leave its place in the tree, so the test makes sure that it
    // ends up under the viewport.
    const Platform::Node* parent = ESRankSystem::View(row)->uiTransform->Parent();
    EXPECT_EQ(parent, &UIRankSystem::View(*Board())->EG_ViewportRect()->GetNode());
    EXPECT_TRUE(CloseShown());
}

TEST_F(RankWindow, AGainOfZeroShowsNoGain) {
    Arrange(5, 5, 0);
    Open();
    Seconds(0.5);
    // The refresh is started once more by hand, and a gain of 0 must not appear as "+0" then
    // either.
    UIRankSystem::Refresh(Ref<UIRank>(*Board())).Coroutine();
    EXPECT_EQ(PlayerGain(), "<hidden>");
}

TEST_F(RankWindow, ChestsOpenAsTheyFallDueAndArePaidOnce) {
    struct Case {
        const char* name;
        int32_t oldPlace, place, chests;
        int32_t claimed; // chests after the showing
        bool barShown;
    };
    // The first chest at place 40, then every 10 places; 20 gems each.
    const Case cases[] = {
        {"two in one race", 45, 28, 0, 2, true},
        {"none due", 45, 42, 0, 0, true},
        {"none left", 12, 9, 4, 4, false},
    };
    // Going from 45 to 28 passes the chests at 40 and 30, so two are paid in one showing: 2 * 20 =
    // 40 gems. Place 42 has not reached the first one. With all four claimed there is no next
    // step, so the bar is hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.oldPlace, c.place, 100, c.chests);
        Open();
        Seconds(15);
        EXPECT_EQ(Player().getRewardCount, c.claimed);
        EXPECT_EQ(NumericHelper::GetGem(Current()) - gemsBefore, 20 * (c.claimed - c.chests));
        EXPECT_EQ(ResultFixture::Shown(Bar().E_ProgressBGImage()), c.barShown);
        EXPECT_TRUE(CloseShown());
        UIComponentSystem::HideWindow(Windows(), &UIRank::StaticType());
    }
}

TEST_F(RankWindow, AChestCutShortIsNotClaimableTwice) {
    Arrange(45, 38, 100);
    Open();
    // Until the chest's gems are in, then the game is closed in its flight.
    for (int i = 0; i < 600 && NumericHelper::GetGem(Current()) == gemsBefore; ++i) game.RunFrames(1);
    // The loop above stops at the first change in gems, or after 600 frames if none comes, in
    // which case the next check fails.
    const int32_t paid = NumericHelper::GetGem(Current());
    EXPECT_EQ(paid - gemsBefore, 20);
    ASSERT_TRUE(game.Restart());
    game.RunUntilStarted();
    // The claim has to be saved together with the gems. If only the gems were kept, the chest
    // would be due again after the restart.
    EXPECT_EQ(Player().getRewardCount, 1);
    EXPECT_EQ(NumericHelper::GetGem(Current()), paid);
    // Place 38 has passed the chest at 40, and the next one waits at place 30.
    EXPECT_FALSE(RankSystem::CanOpenBox(Player()));
}

TEST_F(RankWindow, AChestWhoseFlightThrowsStillPaysAndShowsClose) {
    // The particle view goes before the window opens, so the chest's flight is bound to throw;
    // payment and Close must not depend on it.
    Client().RemoveComponent<ParticleViewComponent>();
    Arrange(45, 38, 100);
    Open();
    Seconds(10);
    EXPECT_EQ(Player().getRewardCount, 1);
    EXPECT_EQ(NumericHelper::GetGem(Current()) - gemsBefore, 20);
    EXPECT_TRUE(game.Log().Contains("the chest's flight stopped"));
    EXPECT_TRUE(CloseShown());
}

TEST_F(RankWindow, AfterAChestTheBarStartsFromZero) {
    Arrange(45, 35, 100);
    Open();
    // The loop waits for the claim itself, since the bar starts its new step only after that.
    for (int i = 0; i < 900 && Player().getRewardCount == 0; ++i) game.RunFrames(1);
    ASSERT_EQ(Player().getRewardCount, 1);
    // The next refresh sets the bars to 0 and fills to the new step's half.
    for (int i = 0; i < 300 && Bar().E_ProgressImage()->FillAmount() > 0.01f; ++i) game.RunFrames(1);
    EXPECT_NEAR(Bar().E_ProgressImage()->FillAmount(), 0, 0.01);
    Seconds(4);
    // The chest at 40 is claimed and the next is at 30, so place 35 is halfway between: 5 of 10.
    EXPECT_NEAR(Bar().E_ProgressImage()->FillAmount(), 0.5, 0.01);
    EXPECT_TRUE(CloseShown());
}

TEST_F(RankWindow, APodiumCarIsDressedAgainOnlyWhenItsRowChanged) {
    auto dressings = [] {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this counts the
        // calls that begin with "SetSkin".
        for (const std::string& call : Platform::SkeletonRecorder::Instance().Calls()) n += call.rfind("SetSkin", 0) == 0 ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        int32_t place;
        bool dressed;
    };
    // The order of the rows matters: each showing is compared with the podium the one before it
    // left behind.
    const Case cases[] = {
        {"first showing, the player second", 2, true},
        {"the same podium", 2, false},
        {"the player off the podium: second place is a rival's now", 5, true},
        {"the same rivals", 5, false},
        {"the player back on it", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal places, no gain and all chests claimed leave nothing to animate, so the opening
        // frames are enough to see the dressing.
        Arrange(c.place, c.place, 0, 4);
        Platform::SkeletonRecorder::Instance().Clear();
        Open();
        EXPECT_EQ(dressings() > 0, c.dressed);
        UIComponentSystem::HideWindow(Windows(), &UIRank::StaticType());
    }
}

TEST_F(RankWindow, CloseReturnsToTheWorld) {
    Arrange(6, 5, 50, 4);
    // The flag is set by hand so that its clearing at the end is a visible effect of Close.
    sub->isShow = true;
    // The gear-shift window stays under the result and the leaderboard until the way back.
    UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(Windows())).Coroutine();
    game.RunFrames(1);
    ASSERT_TRUE(Visible<UISecondaryPlay>());
    Open();
    // Close appears only after the in-place count has run, so the button can't be pressed earlier.
    Seconds(6);
    ASSERT_TRUE(CloseShown());
    ASSERT_TRUE(Press(ESCloseBtnSystem::View(*UIRankSystem::View(*Board())->ES_CloseBtn())->E_CloseButtonButton()));
    Seconds(4);
    EXPECT_FALSE(Visible<UIRank>());
    EXPECT_FALSE(Visible<UISecondaryPlay>());
    EXPECT_FALSE(sub->isShow);
    EXPECT_TRUE(Visible<UIMain>());
}

} // namespace
