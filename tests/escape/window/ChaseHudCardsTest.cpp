// The chase's templates against their views, the enemy car's card, the names over the chase cars
// and the speed-up advert, during which the chase stands still.
#include "app/Boot.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "escape/PlayerController.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/ESEscapePolice.h"
#include "platform/Adverts.h"
#include "platform/Asset.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/TestAdvert.h"
#include "support/ViewTemplates.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include "ChaseHudFixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

using ChaseHudCardsTest = EscapeTest::ChaseHudFixture;

std::string TextOf(const Platform::TextLabel* label) { return label == nullptr ? "<none>" : label->Text(); }

TEST_F(ChaseHudCardsTest, TheTemplatesHoldEveryElement) {
    // Comparing with an empty list, rather than asking whether the result is empty, makes a
    // failure print the faults themselves.
    EXPECT_EQ(TestSupport::ViewTemplateFaults(game.Host().Assets(), {"UICityEscapeViewComponent", "ESEscapeRankViewComponent", "ESEscapeTipViewComponent",
                                                                      "ESScoreTipViewComponent", "ESEscapeSpeedUpBtnViewComponent", "ESEscapePoliceViewComponent"}),
              std::vector<std::string>{});
}

// The card is put together by hand here: the template is instantiated under the window's root, the
// card becomes a child of the window, and the view component ties the card to that node. The same
// card is then shown twice, first with a context it must refuse and then with a rival's unit.
TEST_F(ChaseHudCardsTest, TheEnemyCardShowsItsCarsPortraitAndAvatar) {
    auto* tpl = game.Host().Assets().Load<Platform::Template>("ui/widgets/ESEscapePolice");
    ASSERT_NE(tpl, nullptr);
    Platform::Node* node = game.Host().Assets().Instantiate(*tpl, view->uiTransform.Get());
    ASSERT_NE(node, nullptr);
    ESEscapePolice* card = hud->AddChild<ESEscapePolice>();
    card->AddComponent<ESEscapePoliceViewComponent>(node);
    ESEscapePoliceViewComponent* cardView = ESEscapePoliceSystem::View(*card);

    // The window itself is passed where the card needs a unit. The task is kept but not checked
    // for completion; what counts is that after 0.2 s the card holds no data and its portrait has
    // no sprite.
    KivTask<> ignored = ESEscapePoliceSystem::ShowWindowAsync(Ref<ESEscapePolice>(*card), Ref<Entity>(*hud));
    Wait("0.2");
    EXPECT_FALSE(card->data) << "a context of another kind does nothing";
    EXPECT_EQ(cardView->E_PlayerIcon()->sprite.Get(), nullptr);

    Unit* rival = level->npcList.at(0).get();
    KivTask<> shown = ESEscapePoliceSystem::ShowWindowAsync(Ref<ESEscapePolice>(*card), Ref<Entity>(*rival));
    // The loop gives the show up to ten waits of 0.1 s, one second in all, and leaves as soon as
    // it is done. The assertion after it tells a finished show from one that ran out of waits.
    for (int i = 0; i < 10 && !shown.IsCompleted(); ++i) Wait("0.1");
    ASSERT_TRUE(shown.IsCompleted());
    const DocUnitInfo* info = TableConfigComponent::Instance->tables->TbUnitInfo.GetOrDefault(rival->ConfigId());
    ASSERT_NE(info, nullptr);
    const Platform::Sprite* avatar = cardView->E_PlayerIcon()->sprite.Get();
    ASSERT_NE(avatar, nullptr);
    // The portrait is found by the unit's config id, so a unit with id 7 must show the sprite
    // whose path ends in Avatar/7.
    EXPECT_EQ(avatar->Path(), "ui/sprites/Icon/Avatar/" + std::to_string(rival->ConfigId()));
    ASSERT_TRUE(card->skeletonGraphic);
    // Track 0 must hold the looping drift animation that the unit's own animation set names, which
    // ties the drawn car to this rival and not just to some car.
    const Platform::AnimationState::TrackEntry* run = card->skeletonGraphic->GetAnimationState()->GetCurrent(0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->animation, UnitHelper::GetUniAnim(rival, nullptr, true)->RaceDriftAnim);
    EXPECT_TRUE(run->loop);
}

TEST_F(ChaseHudCardsTest, EveryRivalCarsNameStandsOverIt) {
    for (const Ref<Unit>& rival : level->npcList) {
        UnitEscapeView* car = rival->GetComponent<UnitEscapeView>();
        ASSERT_TRUE(car != nullptr && car->templateTransform);
        const Platform::Node* name = car->templateTransform->Find("3DCanvas/ES_Name/E_Text");
        ASSERT_NE(name, nullptr);
        const std::string expected = L10NHelper::GetValue(TableConfigComponent::Instance->tables->TbUnitInfo.Get(rival->ConfigId()).UnitName);
        // Without this check, two empty strings would compare equal and a missing translation
        // would pass.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(TextOf(name->GetComponent<Platform::TextLabel>()), expected);
        // The shadow is a label of its own under the same canvas, so it has to be given the name
        // separately from the main text.
        EXPECT_EQ(TextOf(car->templateTransform->Find("3DCanvas/ES_Name/E_OutlineShadow")->GetComponent<Platform::TextLabel>()), expected);
    }
}

TEST_F(ChaseHudCardsTest, TheChaseCameraSeesThePlayersCarOnTheRoad) {
    // Seven seconds take the run past the countdown, so the camera is checked while the race is on
    // and not on the starting grid.
    Wait("7");
    const Platform::Camera* camera = Platform::Camera::Active();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetNode().Name(), "ChaseCamera");
    const Platform::Vec3 at = camera->WorldToScreenPoint(manager->playerController->Position());
    // The depth is checked first because a point behind a camera can still project to x and y
    // values inside the screen.
    EXPECT_GT(at.z, 0) << "in front of the camera";
    EXPECT_TRUE(at.x >= 0 && at.x <= Platform::Screen::Width()) << at.x;
    EXPECT_TRUE(at.y >= 0 && at.y <= Platform::Screen::Height()) << at.y;
}

class ChaseAdvertTest : public EscapeTest::ChaseHudFixture {
protected:
    // The base SetUp calls this before it boots the game, so the hook is in place in time. The
    // hook already set is copied and called first; replacing it outright would lose the work it
    // does for the boot. The adverts object is shared by the whole process, so it is reset here
    // and again in TearDown to keep one test's adverts out of the next.
    void BeforeStart() override {
        Platform::Adverts::Instance().Reset();
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront](Platform::Host& host) {
            makeFront(host);
            // No scripted outcome: the playable test advert, which counts down and ends as watched.
            advert = Vorlane::SetUpAdverts(host, Vorlane::BootOptions{}, true);
        };
    }
    // This replaces the base TearDown, so it has to drop the front itself. The front and the
    // advert are released while the game still stands, then the game shuts down, and the shared
    // adverts are reset last.
    void TearDown() override {
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // Filled by the boot hook, so it is null until the game has started.
    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(ChaseAdvertTest, TheChaseStandsStillWhileTheSpeedUpAdvertPlays) {
    EntityScene& current = *UnitHelper::GetCurrentScene(*hud);
    const int32_t prop = ItemHelper::LoadedTables().TbItemConfig.SpeedUpItemId;
    Wait("6");
    ASSERT_TRUE(manager->isStart);
    // The props a new player has are used up, and their speed-ups run out.
    for (int i = 0; i < 10 && BagHelper::GetPropCount(current, prop) > 0; ++i) {
        // Each round uses one prop and then runs at most 40 times 30, or 1,200, frames until its
        // speed-up is over. Both loops are bounded, so a prop that is not used up or a timer that
        // never ends fails the assertions below instead of hanging the test.
        BagHelper::Use(current, prop, *UnitHelper::GetMyCar(*hud));
        for (int k = 0; k < 40 && manager->playerController->speedUpResetTime > 0; ++k) game.RunFrames(30);
    }
    ASSERT_EQ(BagHelper::GetPropCount(current, prop), 0);
    ASSERT_LE(manager->playerController->speedUpResetTime, 0);
    // One more frame runs after the last speed-up ends, so the button is drawn from the new state
    // before it is read.
    game.RunFrames(1);
    ESEscapeSpeedUpBtn* button = view->ES_EscapeSpeedUpBtn();
    ESEscapeSpeedUpBtnViewComponent* drawn = ESEscapeSpeedUpBtnSystem::View(*button);
    EXPECT_TRUE(Shown(drawn->EG_AdGet())) << "no prop and none running: the advert offer";
    EXPECT_FALSE(Shown(&drawn->E_Button()->GetNode()));

    ESEscapeSpeedUpBtnSystem::OnAdGet(*button);
    game.RunFrames(2);
    ASSERT_TRUE(advert && advert->Panel() != nullptr) << "the test advert plays";
    PlayerController* car = manager->playerController;
    // Position and timer are sampled once the advert's panel is up. They are compared separately
    // because the car's movement and the manager's clock both have to stop.
    const float x = car->Position().x;
    const float timer = manager->gameTimer;
    game.RunFrames(60);
    EXPECT_FLOAT_EQ(car->Position().x, x) << "the car stands while the advert plays";
    EXPECT_FLOAT_EQ(manager->gameTimer, timer);
    game.RunFrames(180);
    // A panel that was destroyed and one that was only hidden both count as closed.
    EXPECT_TRUE(advert->Panel() == nullptr || !advert->Panel()->ActiveSelf()) << "watched to its end";
    // The bag was emptied above, so a count of exactly one shows that a single watched advert gave
    // a single prop.
    EXPECT_EQ(BagHelper::GetPropCount(current, prop), 1);
    game.RunFrames(30);
    // x still holds the position from the start of the advert, so a larger value means the car has
    // moved on since.
    EXPECT_GT(car->Position().x, x) << "the chase goes on";
    EXPECT_EQ(TextOf(drawn->ES_NumText()), "x1");
    EXPECT_TRUE(Shown(&drawn->E_Button()->GetNode()));
    EXPECT_FALSE(Shown(drawn->EG_AdGet()));
}

} // namespace
