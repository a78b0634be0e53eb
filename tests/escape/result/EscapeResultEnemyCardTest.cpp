// The chase result's first page shows the pursuing police car on its card: the card takes the
// level's enemy unit, its portrait and its avatar; a level without one leaves the card alone.
#include "EscapeResultFixture.h"

#include "escape/window/ESEscapePolice.h"

using namespace EscapeResultTest;

namespace {

using EscapeResultEnemyCard = EscapeResultFixture;

TEST_F(EscapeResultEnemyCard, TheFirstPageShowsThePoliceCarOnItsCard) {
    Prepare(1);
    ASSERT_TRUE(level->enemyUnit) << "the set-up matched the level's police car";
    Finish(500, 2);
    Seconds(1);
    ESEscapePolice* card = View().ESEscapePolice();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->data.Get(), level->enemyUnit.get());
    ESEscapePoliceViewComponent* view = ESEscapePoliceSystem::View(*card);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->E_PlayerIcon()->sprite, nullptr) << "the avatar loaded";
    EXPECT_NE(card->skeletonGraphic.Get(), nullptr) << "the portrait's graphic";
}

TEST_F(EscapeResultEnemyCard, ALevelWithoutItsPoliceCarLeavesTheCardEmpty) {
    Prepare(1);
    level->enemyUnit = {};
    Finish(500, 2);
    Seconds(1);
    ESEscapePolice* card = View().ESEscapePolice();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->data.Get(), nullptr);
    EXPECT_TRUE(Visible<UIEscapeJieSuan>()) << "the page goes on";
}

} // namespace
