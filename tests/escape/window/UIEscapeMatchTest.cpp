// The chase's matching window: its stars, the slots turning matched after their delays, Go
// revealed only after the last one, Close cancelling the delays, a stage without rivals, the
// slots' objects going back to the pool, and a second show making nothing new.
#include "../EscapeTestSupport.h"

#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/RandomGenerator.h"
#include "escape/window/ESEscapePlayer.h"
#include "escape/window/UIEscapeMatch.h"
#include "support/AllocationCounter.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "tables/rows/EscapeRows.h"
#include "support/CallLogsOff.h"
#include "ui/window/UIComponent.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace EscapeTest;

namespace {

// Opens the matching window on a level whose rivals are already matched, runs frames and watches
// the slots turn and Go replace the grey button. Frames are counted at sixty a second, and no
// delay lasts more than five seconds, so waits of a little over 300 frames see the matching
// through. The random seed is fixed in the setup, before the match, so the delays repeat from run
// to run. Helpers turn the window's state into plain vectors, in slot order with the player first,
// so whole states can be compared at once.
class UIEscapeMatchTest : public EscapeFixture {
protected:
    void SetUp() override {
        EscapeFixture::SetUp();
        RandomGenerator::SetSeed(3);
        level = CityEscapeComponentSystem::GetCurrent(Chase());
        ASSERT_NE(level, nullptr);
        // The match completes within the call, so the level's rival list is ready before a test
        // opens the window.
        KivTask<> matched = CityEscapeSystem::Match(Ref<CityEscape>(*level));
        ASSERT_TRUE(matched.IsCompleted());
    }
    UIComponent& Windows() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
    UIEscapeMatch& Open(Entity* context) {
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &UIEscapeMatch::StaticType(), Ref<Entity>(context));
        // A first show may need frames to load. The wait is bounded to sixty of them, so a show
        // that never ends is reported and does not hang.
        for (int i = 0; i < 60 && !shown.IsCompleted(); ++i) game.RunFrames(1);
        EXPECT_TRUE(shown.IsCompleted());
        // The same window object is returned at each opening, so a reference from an earlier call
        // stays usable after a hide.
        UIEscapeMatch* window = UIComponentSystem::GetWindow<UIEscapeMatch>(Windows());
        EXPECT_NE(window, nullptr);
        return *window;
    }
    void Hide() { UIComponentSystem::HideWindow(Windows(), &UIEscapeMatch::StaticType()); }
    static std::vector<bool> Matched(UIEscapeMatch& window) {
        std::vector<bool> matched;
        // Keeps the order of the slots, so entry 0 is the player's car and entry i + 1 is rival i.
        for (const Ref<ESEscapePlayer>& slot : window.players) matched.push_back(ESEscapePlayerSystem::IsMatched(*slot));
        return matched;
    }
    static bool GreyShown(UIEscapeMatch& window) {
        ESGetGrayBtnViewComponent* grey = ESGetGrayBtnSystem::View(*UIEscapeMatchSystem::View(window)->ESGetGrayBtn());
        return grey->uiTransform->ActiveSelf();
    }
    // Active star groups, and the lit stars of each active group.
    static std::vector<int> Stars(UIEscapeMatch& window) {
        std::vector<int> lit;
        Platform::Node& root = UIEscapeMatchSystem::View(window)->EG_Star()->GetNode();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            Platform::Node* group = root.Child(i);
            // Groups that are off are skipped and not counted as zero, so an empty result means
            // that no group is shown at all.
            if (!group->ActiveSelf()) continue;
            int n = 0;
            for (size_t j = 0; j < group->ChildCount(); ++j) n += group->Child(j)->ActiveSelf() ? 1 : 0;
            lit.push_back(n);
        }
        return lit;
    }

    CityEscape* level = nullptr;
};

TEST_F(UIEscapeMatchTest, TheRivalsTurnMatchedOneByOneAndGoComesAfterTheLast) {
    UIEscapeMatch& window = Open(level);
    ASSERT_EQ(window.players.size(), level->npcList.size() + 1);
    EXPECT_EQ(window.players.front()->data.get(), UnitHelper::GetMyCar(*level)) << "the player's own car first";
    for (size_t i = 0; i < level->npcList.size(); ++i) EXPECT_EQ(window.players[i + 1]->data, level->npcList[i]) << i;
    std::vector<bool> matched = Matched(window);
    EXPECT_TRUE(matched.front()) << "the player's car is matched at once";
    // Counts the rivals still waiting. Without at least one, the checks that Go stays hidden would
    // prove nothing about the delays.
    int matching = 0;
    for (size_t i = 1; i < matched.size(); ++i) matching += matched[i] ? 0 : 1;
    EXPECT_GT(matching, 0) << "a rival waits for its delay";
    EXPECT_FALSE(UIEscapeMatchSystem::IsGoShown(window));
    EXPECT_TRUE(GreyShown(window));
    // The pursuing police car on its card.
    ESEscapePolice* card = UIEscapeMatchSystem::View(window)->ESEscapePolice();
    ASSERT_NE(card, nullptr);
    // The card must point at the level's own pursuing unit, the one that will drive in the chase.
    EXPECT_EQ(card->data.Get(), level->enemyUnit.get());
    EXPECT_NE(ESEscapePoliceSystem::View(*card)->E_PlayerIcon()->sprite, nullptr);

    // Every delay is at most five seconds; the rivals turn one by one, Go only after the last.
    size_t before = 1;
    bool seenPartly = false;
    // Fifty-two steps of six frames make 312 frames, or 5.2 s, just over the longest delay.
    for (int tenth = 0; tenth < 52; ++tenth) {
        game.RunFrames(6);
        size_t now = 0;
        for (bool m : Matched(window)) now += m ? 1 : 0;
        // A slot that has turned matched never turns back, so the count may stand still or grow
        // but not fall. It starts at 1 for the player's own car.
        EXPECT_GE(now, before);
        before = now;
        // With three rivals, for instance, counts of 1 to 3 must all keep Go hidden, and only 4
        // may reveal it. At the full count Go is not demanded at once, just after the loop.
        if (now < window.players.size()) {
            EXPECT_FALSE(UIEscapeMatchSystem::IsGoShown(window)) << "Go before the last rival at " << tenth;
            seenPartly = seenPartly || now > 1;
        }
    }
    EXPECT_EQ(Matched(window), std::vector<bool>(window.players.size(), true));
    EXPECT_TRUE(UIEscapeMatchSystem::IsGoShown(window));
    // Each slot names its car and shows its avatar.
    for (const Ref<ESEscapePlayer>& slot : window.players) {
        // The expected name is looked up through each car's configuration, so a slot showing
        // another car's name fails.
        const DocUnitInfo* info = ItemHelper::LoadedTables().TbUnitInfo.GetOrDefault(slot->data->ConfigId());
        ASSERT_NE(info, nullptr) << slot->data->ConfigId();
        ESEscapePlayerViewComponent& view = *ESEscapePlayerSystem::View(*slot);
        EXPECT_EQ(view.E_PlayerNameText()->Text(), L10NHelper::GetValue(info->UnitName));
        EXPECT_NE(view.E_PlayerIconImage()->sprite, nullptr) << info->UnitAvatar;
    }
    EXPECT_FALSE(GreyShown(window));
}

TEST_F(UIEscapeMatchTest, CloseWhileMatchingThenSelectAgainStartsOver) {
    UIEscapeMatch& window = Open(level);
    ASSERT_FALSE(UIEscapeMatchSystem::IsGoShown(window));
    // The nodes are noted before closing, because closing empties the slot list. They can still be
    // read afterwards since the pool switches them off and keeps them.
    std::vector<Platform::Node*> objects;
    for (const Ref<ESEscapePlayer>& slot : window.players) objects.push_back(slot->obj.Get());
    UIEscapeMatchSystem::OnClose(window);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(Windows(), &UIEscapeMatch::StaticType()));
    EXPECT_TRUE(window.players.empty());
    for (Platform::Node* object : objects) EXPECT_FALSE(object->ActiveSelf()) << "the slot's object went back to the pool";
    // A second without the window: a delay left running would come due here and touch slots that
    // are gone.
    game.RunFrames(60);

    UIEscapeMatch& again = Open(level);
    EXPECT_EQ(&again, &window) << "the window is built once";
    // A fresh opening starts from the beginning, with the player's car matched and every rival
    // waiting, whatever had turned before the close.
    std::vector<bool> expected(level->npcList.size() + 1, false);
    expected.front() = true;
    // The old delays were cancelled: none of them marks the new slots or reveals Go.
    for (int second = 0; second < 2; ++second) {
        // Six frames are a tenth of a second. Only after the first tenth must every rival still be
        // waiting; Go must stay hidden after both.
        game.RunFrames(6);
        if (second == 0) {
            EXPECT_EQ(Matched(again), expected);
        }
        EXPECT_FALSE(UIEscapeMatchSystem::IsGoShown(again));
        EXPECT_TRUE(GreyShown(again));
    }
    // Five seconds and ten frames, enough for the new delays, which run their full length from the
    // second opening.
    game.RunFrames(5 * 60 + 10);
    EXPECT_TRUE(UIEscapeMatchSystem::IsGoShown(again));
}

TEST_F(UIEscapeMatchTest, StarsFillGroupsOfFive) {
    const struct {
        int32_t starLevel;
        std::vector<int> lit;
    } cases[] = {{0, {}}, {5, {5}}, {7, {5, 2}}};
    UIEscapeMatch& window = Open(level);
    // The row's value stands in for levels of other difficulty.
    int32_t& starLevel = const_cast<DocCityEscape&>(level->DocData()).StarLevel;
    // The row belongs to the loaded tables, which are shared, so its value is kept and put back
    // after the loop.
    const int32_t kept = starLevel;
    // Level 7 makes two groups, the first with five lit and the second with two. Level 0 shows no
    // group, not one empty group.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starLevel);
        starLevel = c.starLevel;
        // Called again on the open window, so each call has to switch groups and stars to match
        // the new level by itself.
        UIEscapeMatchSystem::LoadStar(window);
        EXPECT_EQ(Stars(window), c.lit);
    }
    starLevel = kept;
}

TEST_F(UIEscapeMatchTest, AStageWithoutRivalsShowsTheCarMatchedAndGoStillWaits) {
    // The list is emptied before the window opens, because the slots are made from it during the
    // show.
    level->npcList.clear();
    UIEscapeMatch& window = Open(level);
    ASSERT_EQ(window.players.size(), 1u);
    EXPECT_EQ(Matched(window), std::vector<bool>{true});
    EXPECT_FALSE(UIEscapeMatchSystem::IsGoShown(window)) << "Go waits for the player's own delay";
    // The player's slot is marked matched at once, yet its delay still runs, so a stage with
    // nobody to wait for also keeps the player waiting for Go.
    game.RunFrames(5 * 60 + 10);
    EXPECT_TRUE(UIEscapeMatchSystem::IsGoShown(window));
}

TEST_F(UIEscapeMatchTest, AContextOtherThanAChaseLevelShowsNothing) {
    // The chase component is a valid entity but not a level. The show itself completes and the
    // window exists, but it makes no slots and keeps no level.
    UIEscapeMatch& window = Open(&Chase());
    EXPECT_TRUE(window.players.empty());
    EXPECT_FALSE(window.data);
}

TEST_F(UIEscapeMatchTest, ASecondShowMakesNothingNew) {
    // The pool may hand the objects out in another order, so they are sorted and compared as a
    // set.
    auto objects = [](UIEscapeMatch& window) {
        std::vector<Platform::Node*> nodes;
        for (const Ref<ESEscapePlayer>& slot : window.players) nodes.push_back(slot->obj.Get());
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    };
    std::vector<Platform::Node*> warmed;
    // Four full rounds of show, matching and hide let the pools and buffers grow to their lasting
    // size, so what is measured afterwards is the settled state.
    for (int warm = 0; warm < 4; ++warm) {
        warmed = objects(Open(level));
        game.RunFrames(6 * 60);
        Hide();
        game.RunFrames(2);
    }
    std::vector<Platform::Node*> slots;
    // Room is made before the counting starts, so that filling this vector in the measured stretch
    // allocates nothing itself.
    slots.reserve(8);
    TestSupport::CallLogsOff logsOff;
    // The idle world goes on under the window (its income pays each second): six seconds without
    // the window are the measure of six seconds with it shown, matched and hidden.
    TestSupport::AllocationCounter allocations;
    game.RunFrames(6 * 60);
    const size_t without = allocations.Count();
    // Both stretches start from zero, so their counts can be compared directly.
    allocations.Reset();
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &UIEscapeMatch::StaticType(), Ref<Entity>(level));
    // Read before any frame runs, to tell whether the show finished inside the call.
    const bool showDone = shown.IsCompleted();
    const size_t atShow = allocations.Count();
    // These 358 frames and the two after the hide add up to the same 360 as the stretch without
    // the window. An unequal number would count a different share of the world's own allocations.
    game.RunFrames(6 * 60 - 2);
    UIEscapeMatch& window = *UIComponentSystem::GetWindow<UIEscapeMatch>(Windows());
    const bool go = UIEscapeMatchSystem::IsGoShown(window);
    for (const Ref<ESEscapePlayer>& slot : window.players) slots.push_back(slot->obj.Get());
    Hide();
    game.RunFrames(2);
    // The count is taken before the sorting and the expectations, so nothing they allocate can
    // enter it.
    const size_t with = allocations.Count();
    std::sort(slots.begin(), slots.end());
    EXPECT_TRUE(showDone) << "a window shown before shows within the call";
    EXPECT_EQ(atShow, 0u) << "the show";
    EXPECT_EQ(with, without) << "the show, its matching and the hide, over the world's own";
    EXPECT_EQ(slots, warmed) << "the slots come on the pooled objects of before";
    EXPECT_TRUE(go);
}

} // namespace
