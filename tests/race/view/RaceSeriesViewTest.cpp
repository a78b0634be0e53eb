// The race series' views: each race gets its view at start-up, a hide without a show only drops
// the player's race view, the unit event adds an empty race view, and the rank tile's states and
// its single reveal.
#include "race/RaceTestSupport.h"

#include "cars/UnitHelper.h"
#include "platform/AssetStore.h"
#include "platform/Node.h"
#include "platform/TweenAnimation.h"
#include "blocks/BlockEvents.h"
#include "race/RaceComponent.h"
#include "race/RaceEvents.h"
#include "race/view/ESRankItem.h"
#include "race/view/RaceView.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"

using namespace Quarvel;
using RaceTest::RaceFixture;

namespace {

using RaceSeriesViewTest = RaceFixture;

// Start-up attaches a view to each race, but its manager and template transform stay null and no
// series car exists until a race is shown.
TEST_F(RaceSeriesViewTest, EveryRaceHasAnEmptyViewAfterStartUpAndNoCarsYet) {
    ASSERT_NE(Races().GetComponent<RaceComponentView>(), nullptr);
    for (const auto& [id, race] : Races().childDict) {
        auto* view = race->GetComponent<RaceView>();
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(view->raceManager, nullptr);
        EXPECT_EQ(view->templateObjTransform, nullptr);
    }
    EXPECT_EQ(SeriesCars(), 0);
}

TEST_F(RaceSeriesViewTest, HidingARaceNeverShownOnlyDropsThePlayersRaceView) {
    Race* race = RaceComponentSystem::GetCurrent(Races());
    Unit* player = UnitHelper::GetMyCar(*race);
    ASSERT_NE(player, nullptr);
    // The view is added by hand, without showing the race, so Hide meets a player's view with
    // nothing behind it. It must remove that view and log no error over the parts that were never
    // created.
    player->AddComponent<UnitRaceView>();
    RaceSystem::Hide(*race);
    EXPECT_EQ(player->GetComponent<UnitRaceView>(), nullptr);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RaceSeriesViewTest, TheUnitEventAddsAnEmptyRaceViewOnce) {
    Race* race = RaceComponentSystem::GetCurrent(Races());
    RaceSystem::LoadUnit(*race);
    Ref<Unit> enemy = race->enemyUnit;
    PublishInDomain(*race, RaceCreateUnitEvent{enemy});
    auto* view = enemy->GetComponent<UnitRaceView>();
    ASSERT_NE(view, nullptr);
    // The event only attaches the component; its template transform is still unset at this point.
    EXPECT_FALSE(view->templateTransform);
    // Publishing the same event again must keep the existing component, hence the pointer
    // comparison.
    PublishInDomain(*race, RaceCreateUnitEvent{enemy});
    EXPECT_EQ(enemy->GetComponent<UnitRaceView>(), view);
}

// Sets a rank tile over an instantiated widget and reaches the ladder's steps, so tests can change
// a step's flags, refresh the tile and compare what is visible as one string.
class RankTileTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        auto* tpl = game.Host().Assets().Load<Platform::Template>("ui/widgets/ESRankItem");
        // A failure here ends SetUp early and leaves tile and ladder null, so the test body does
        // not run on them.
        ASSERT_NE(tpl, nullptr);
        node = game.Host().Assets().Instantiate(*tpl);
        tile = Client().AddChild<ESRankItem>();
        tile->AddComponent<ESRankItemViewComponent>(node);
        ladder = RaceComponentSystem::GetRankComponent(Races());
    }
    // Counts from 0 in the order of the ladder's dictionary; the index must be smaller than the
    // number of steps.
    RaceRank* Step(size_t index) {
        auto it = ladder->childDict.begin();
        std::advance(it, static_cast<long>(index));
        return it->second.get();
    }
    // Lists the switched-on parts in a fixed order, separated by spaces, so a state reads like
    // "grid missed collect". Each part's own active flag is read, not its parents', and a part the
    // widget lacks is skipped.
    std::string Shown() {
        ESRankItemViewComponent& v = *ESRankItemSystem::View(*tile);
        std::string out;
        auto add = [&](const char* name, Platform::Component* c) {
            if (c != nullptr && c->GetNode().ActiveSelf()) out += std::string(out.empty() ? "" : " ") + name;
        };
        add("grid", v.E_Grid());
        add("missed", v.EG_Miss());
        add("collect", v.EG_Collect());
        add("claimed", v.EG_Claimed());
        add("tick", v.E_DuiGouImage());
        return out;
    }
    Platform::Node* node = nullptr;
    ESRankItem* tile = nullptr;
    RaceRankComponent* ladder = nullptr;
};

TEST_F(RankTileTest, TheTileShowsItsStepsState) {
    RaceRank* step = Step(1);
    // The reward text check below reads the first reward, so the step must have one.
    ASSERT_FALSE(step->DocData().Rewards.empty());
    struct Case {
        const char* name;
        bool started, completed, rewarded;
        const char* shown;
    } cases[] = {
        {"started, reward waiting", true, false, false, "grid missed collect"},
        {"completed and paid", true, true, true, "grid claimed tick"},
        {"not started", false, false, false, "grid missed"},
    };
    // The tile is bound to the step once; the cases then change that same step's flags and need
    // only Refresh to redraw it.
    ESRankItemSystem::ShowWindowAsync(Ref<ESRankItem>(*tile), step).Coroutine();
    game.RunFrames(2);
    EXPECT_EQ(ESRankItemSystem::View(*tile)->E_RewardTextText()->Text(), std::to_string(step->DocData().Rewards.front().Count));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        step->isStarted = c.started;
        step->isCompleted = c.completed;
        step->hasRewarded = c.rewarded;
        // The flags are written straight to the step, so nothing is redrawn until this call. For
        // the paid case "missed" and "collect" must both go as "claimed" and "tick" appear.
        ESRankItemSystem::Refresh(*tile);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(RankTileTest, AStepWithoutRewardsShowsClaimedWhateverItsState) {
    DocRaceRank row = RaceTest::Shipped().TbRaceRank.DataList()[1];
    // Row 1 of the copied table loses its rewards while the other rows stay as shipped; Step(1)
    // then picks the matching step.
    row.Rewards.clear();
    std::vector<DocRaceRank> rows = RaceTest::Shipped().TbRaceRank.DataList();
    rows[1] = row;
    UseTables({{"tbracerank", RaceTest::Asset(rows)}});
    RaceRank* step = Step(1);
    ESRankItemSystem::ShowWindowAsync(Ref<ESRankItem>(*tile), step).Coroutine();
    game.RunFrames(2);
    for (bool started : {false, true}) {
        step->isStarted = started;
        ESRankItemSystem::Refresh(*tile);
        // With no reward to display the grid is off, and starting the step makes no difference,
        // unlike for a step with a reward, where it brings up "collect".
        EXPECT_EQ(Shown(), "missed claimed");
    }
}

TEST_F(RankTileTest, TheRevealPlaysOncePerStartedStepAndAnotherContextBindsNothing) {
    auto* reveal = node->GetComponent<Platform::TweenAnimation>();
    ASSERT_NE(reveal, nullptr);
    RaceRank* step = Step(0);
    ASSERT_TRUE(step->isStarted);
    int restarts = 0;
    for (int i = 0; i < 2; ++i) {
        // Pausing first makes IsPlaying false, so a true value after binding can only come from a
        // new start. The first pass adds 1 and the second 0.
        reveal->DoPause();
        ESRankItemSystem::ShowWindowAsync(Ref<ESRankItem>(*tile), step).Coroutine();
        game.RunFrames(2);
        restarts += reveal->IsPlaying();
    }
    EXPECT_EQ(restarts, 1);
    // The step itself remembers that its reveal was played, which is why binding it again does not
    // repeat the animation.
    EXPECT_TRUE(step->playAnim);
    // A context that is not a step leaves a fresh tile unbound.
    ESRankItem* other = Client().AddChild<ESRankItem>();
    // Passes the race component where a step is expected; the tile must leave its data empty
    // instead of treating the object as a step.
    ESRankItemSystem::ShowWindowAsync(Ref<ESRankItem>(*other), &Races()).Coroutine();
    EXPECT_FALSE(other->data);
    // This tile has neither data nor a view component, so Refresh has to return without touching
    // either.
    ESRankItemSystem::Refresh(*other);
}

} // namespace
