// The stage card on the booted game: what it shows as a chapter's stages are raced, the advert
// that skips a cool-down, and the chapter button's finger.
#include "StageWindowsFixture.h"

#include "ads/ADSdkWrapper.h"
#include "blocks/items/ItemHelper.h"
#include "stages/view/ESStageBtn.h"
#include "tables/Tables.h"
#include "platform/AssetStore.h"
#include "support/ViewTemplates.h"

#include <string>

using namespace Quarvel;
using namespace StagesTest;

namespace {

// Opens the stage card and the chapter button in a running game, changes progress, fuel, timers or
// advert outcomes, and reads the result back from the view's nodes and labels. The card is filled
// when its window opens, so a test closes the window before opening it again, or calls Refresh.
// Clicks are invoked straight on the buttons' onClick, and frames are then run so that the work
// they start can finish. Stars and progress marks are read as the number of active children of a
// group node.
int ActiveChildren(const Platform::Node& group) {
    int n = 0;
    for (size_t i = 0; i < group.ChildCount(); ++i) n += group.Child(i)->ActiveSelf() ? 1 : 0;
    return n;
}

class StageCardTest : public StageWindowsTest {
protected:
    // A snapshot of what the card displays; the defaulted comparison lets a test check all three
    // values at once.
    struct Shown {
        int stars = 0, marks = 0;
        std::string type;
        bool operator==(const Shown&) const = default;
    };
    // The names of all visible type labels are joined, so two labels shown together give a text
    // such as "NovicePro" and fail the comparison instead of hiding behind the first match.
    Shown Now(ESStageItem& card) {
        ESStageItemViewComponent& v = *ESStageItemSystem::View(card);
        Shown s{ActiveChildren(v.EG_Star()->GetNode()), ActiveChildren(v.E_LevelProgressBgImage()->GetNode()), ""};
        const std::pair<ESTextWithShadow*, const char*> labels[] = {{v.ESStageTypeNameNovice(), "Novice"},
                                                                    {v.ESStageTypeNamePro(), "Pro"},
                                                                    {v.ESStageTypeNameElite(), "Elite"},
                                                                    {v.ESStageTypeNameInferno(), "Inferno"}};
        for (const auto& [label, name] : labels)
            if (ESTextWithShadowSystem::View(*label)->uiTransform->ActiveSelf()) s.type += name;
        return s;
    }
    // The window must be open before the wait is started, because the stage to cool is taken from
    // the card. Refresh then redraws the card, which was filled while the stage was still ready.
    ESStageItem& CoolingCard() {
        OpenGate();
        ESStageItem& card = OpenCard(1);
        StageSystem::StartCoolDown(*card.stage);
        ESStageItemSystem::Refresh(card);
        EXPECT_TRUE(StageSystem::HasTimer(*card.stage));
        return card;
    }
    static bool AdvertButtonShown(ESStageItem& card) {
        return ESAdGetBtnSystem::View(*ESStageItemSystem::View(card)->ESAdGetBtn())->uiTransform->ActiveSelf();
    }
    // Only starts the skip. The caller has to run frames before checking its outcome.
    void Skip(ESStageItem& card) {
        ESAdGetBtnSystem::View(*ESStageItemSystem::View(card)->ESAdGetBtn())->E_AdGetButtonButton()->onClick.Invoke();
    }
    // Event names are sent with the wrapper's prefix, so the name from the table is prefixed
    // before comparing. The count covers everything since the last Clear.
    static size_t SkipEventsSent() {
        const std::string name = ADSdkWrapper::Prefixed(ItemHelper::LoadedTables().TbDesignEventConfig.UnlockMergeGridAd);
        size_t n = 0;
        for (const auto& e : Platform::Analytics::Instance().Events()) n += e.name == name ? 1 : 0;
        return n;
    }
};

// Comparing with an empty list, not just its size, makes a failure print the faults found.
TEST_F(StageCardTest, TheTemplatesHoldEveryElement) {
    EXPECT_EQ(TestSupport::ViewTemplateFaults(game.Host().Assets(),
                                              {"ESStageItemViewComponent", "ESStageBtnViewComponent", "ESSelectStageBtnViewComponent",
                                               "UIStageSelectViewComponent", "UIStageViewComponent"}),
              std::vector<std::string>{});
}

TEST_F(StageCardTest, TheCardFollowsTheChaptersProgress) {
    OpenGate();
    ESStageItem& card = OpenCard(1);
    EXPECT_EQ(Now(card), (Shown{6, 0, "Novice"})) << "intensity 1, nothing won";
    // Each wait is cleared after its win, so the reopened card describes the third race and not a
    // cooling stage.
    WinRace(SubOf(1));
    FinishAllCoolDowns();
    WinRace(SubOf(2));
    FinishAllCoolDowns();
    UIStageSystem::OnClose(*UIComponentSystem::GetWindow<UIStage>(UI())); // a shown window is not filled again
    OpenCard(1);
    // One step of intensity adds one star, from 6 to 7, and the two wins show as two marks.
    EXPECT_EQ(Now(card), (Shown{7, 2, "Novice"})) << "the third race, intensity 2";
    Platform::TextLabel* fuel = ESStageItemSystem::View(card)->E_PhysicalValueText();
    // The cost list is indexed by stage type: entry 0 is Novice and entry 3 is Inferno.
    EXPECT_EQ(fuel->Text(), std::to_string(ItemHelper::LoadedTables().TbStageConfig.StagePhysical[0]));
}

// The label follows the sub-stage's row, the fuel cost the stage's.
TEST_F(StageCardTest, ANoviceStageWithAProSubStageShowsProAndChargesTheNoviceCost) {
    OpenGate();
    // The row belongs to the loaded tables, which the whole game reads. It is changed only while
    // the card is being filled and put back before the first ASSERT, which could otherwise leave
    // the test with the row still altered.
    DocSubStage& row = const_cast<DocSubStage&>(SubOf(1).DocData());
    const StageType kept = row.StageType;
    row.StageType = StageType::Pro;
    ESStageItem& card = OpenCard(1);
    row.StageType = kept;
    // The stage itself must still be Novice, or the fuel check below would not tell the two
    // sources apart.
    ASSERT_EQ(card.stage->DocData().StageType, StageType::Novice);
    EXPECT_EQ(Now(card).type, "Pro");
    EXPECT_EQ(ESStageItemSystem::View(card)->E_PhysicalValueText()->Text(),
              std::to_string(ItemHelper::LoadedTables().TbStageConfig.StagePhysical[0]));
}

TEST_F(StageCardTest, AChapterWithEverythingCompleteRacesItsLastSubStageAgain) {
    OpenGate();
    for (int32_t stage : {1, 2, 3, 4}) CompleteStage(StageOf(stage));
    ESStageItem& card = OpenCard(1);
    ASSERT_EQ(card.stage.get(), &StageOf(4));
    EXPECT_EQ(StageSystem::GetCurrent(*card.stage), &SubOf(12));
    // A third race still to be won shows two marks; a complete stage shows all three, even though
    // its last sub-stage is offered again.
    EXPECT_EQ(Now(card), (Shown{10, 3, "Inferno"})) << "every mark shown";
    EXPECT_EQ(ESStageItemSystem::View(card)->E_PhysicalValueText()->Text(),
              std::to_string(ItemHelper::LoadedTables().TbStageConfig.StagePhysical[3]));
}

// The Go finger shows on a payable card until the first Go; a card the player cannot pay has none.
TEST_F(StageCardTest, TheGoFingerWaitsForTheFirstGo) {
    OpenGate();
    PetrolComponentSystem::SetPetrol(Fuel(), 0);
    // The same card object is used through all three openings, so this reference stays in use
    // after the window has been closed and opened again.
    ESStageItem& card = OpenCard(1);
    EXPECT_FALSE(card.beginnerGuideFingerView) << "cannot pay";
    UIStageSystem::OnClose(*UIComponentSystem::GetWindow<UIStage>(UI()));
    PetrolComponentSystem::SetPetrol(Fuel(), 20);
    OpenCard(1);
    EXPECT_TRUE(card.beginnerGuideFingerView);
    UIStageSystem::OnClose(*UIComponentSystem::GetWindow<UIStage>(UI()));
    // The stat is set directly in place of pressing Go, which leaves the fuel at 20 and makes the
    // stat the only reason for the finger to be missing.
    GameStatsComponentSystem::SetBool(Stats(), GameStatsType::HasGoStage);
    OpenCard(1);
    EXPECT_FALSE(card.beginnerGuideFingerView) << "gone after the first Go";
}

TEST_F(StageCardTest, ACoolingStageShowsTheAdvertButtonWithTheTimeLeft) {
    ESStageItem& card = CoolingCard();
    EXPECT_TRUE(AdvertButtonShown(card));
    EXPECT_FALSE(ESGetBtnSystem::View(*ESStageItemSystem::View(card)->ESGetBtn())->uiTransform->ActiveSelf());
    // The time is in milliseconds: 3,600,000 is 3,600 seconds, or one hour. A frame has to run
    // before the caption shows it.
    card.stage->coolDownTimer->restTime = 3'600'000;
    game.RunFrames(1);
    const std::string caption =
        ESTextWithShadowSystem::View(*ESAdGetBtnSystem::View(*ESStageItemSystem::View(card)->ESAdGetBtn())->ESTextWithShadow())
            ->E_TextText()
            ->Text();
    EXPECT_NE(caption.find("01:00:00"), std::string::npos) << caption;
}

// Adverts off or a ticket skip at once; an advert skips only once watched, and the analytics
// event goes out on success only.
TEST_F(StageCardTest, TheSkipEndsTheCoolDownOnlyWhenItIsPaidFor) {
    enum class Pay { AdvertsOff, Ticket, Watched, Skipped, Failed };
    const struct {
        Pay pay;
        bool ends;
    } cases[] = {{Pay::Ticket, true}, {Pay::Watched, true}, {Pay::Skipped, false}, {Pay::Failed, false},
                 {Pay::AdvertsOff, true}}; // the removal is saved: it goes last
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pay));
        // Every way of paying starts from a restarted game, so a timer or a spent ticket from the
        // previous case has no effect.
        ASSERT_TRUE(Restart());
        // Adverts and analytics are reached through shared instances outside the game object, so
        // they are emptied separately for each case.
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        ESStageItem& card = CoolingCard();
        AdTicketComponent& tickets = *AdTicketComponentSystem::Current();
        // The ticket count is forced to 0 in the other cases, because a ticket left in the save
        // would end the wait and hide the advert's outcome.
        AdTicketComponentSystem::SetAdTicket(tickets, c.pay == Pay::Ticket ? 1 : 0);
        if (c.pay == Pay::AdvertsOff) AdComponentSystem::RemoveAllAds(*AdComponent::Instance);
        Platform::Adverts::Instance().SetAvailable(true);
        // The outcome is scripted before the click, as it applies to the next advert shown.
        if (c.pay == Pay::Watched) Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Watched);
        if (c.pay == Pay::Skipped) Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Skipped);
        if (c.pay == Pay::Failed) Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Failed);
        Skip(card);
        game.RunFrames(10);
        EXPECT_EQ(!StageSystem::HasTimer(*card.stage), c.ends);
        EXPECT_EQ(SkipEventsSent(), c.ends ? 1u : 0u);
        EXPECT_EQ(AdvertButtonShown(card), !c.ends);
        if (c.pay == Pay::Ticket) {
            EXPECT_FALSE(AdTicketComponentSystem::HasAdTicket(tickets)) << "spent";
        }
        const bool advertShown = c.pay == Pay::Watched || c.pay == Pay::Skipped || c.pay == Pay::Failed;
        // A ticket or removed adverts must end the wait without showing any advert, while a
        // skipped or failed one still counts as shown.
        EXPECT_EQ(Platform::Adverts::Instance().Count("ShowRewarded"), advertShown ? 1u : 0u);
        for (const auto& call : Platform::Adverts::Instance().Calls()) {
            if (call.what != "ShowRewarded") continue;
            EXPECT_EQ(call.placement, ADSdkWrapper::Prefixed(ItemHelper::LoadedTables().TbAdEventConfig.SkipRaceCoolDownAdReward));
        }
    }
}

class ChapterButtonTest : public StageWindowsTest {
protected:
    // A chapter button on a node made from its template, as the chapter map makes it.
    ESStageBtn& Button(int32_t chapterId) {
        Platform::AssetStore& store = game.Host().Assets();
        auto* tree = store.Load<Platform::Template>("ui/widgets/ESStageBtn");
        EXPECT_NE(tree, nullptr);
        Platform::Node* node = store.Instantiate(*tree, UIComponentSystem::GetTargetRoot(UI(), UIWindowType::Normal));
        ESStageBtn& button = *Current().AddChild<ESStageBtn>(node);
        // The handlers are registered before the button is shown, since the tests click through
        // onClick. Showing runs as a coroutine, and the two frames give it time to finish.
        ESStageBtnSystem::RegisterUIEvent(button);
        ESStageBtnSystem::ShowWindowAsync(button, &ChapterOf(chapterId)).Coroutine();
        game.RunFrames(2);
        return button;
    }
};

TEST_F(ChapterButtonTest, TheFirstChaptersFingerGoesForGood) {
    OpenGate();
    const int32_t first = ItemHelper::LoadedTables().TbStageConfig.FirstChapterId;
    ESStageBtn& button = Button(first);
    ASSERT_TRUE(button.beginnerGuideFingerView);
    ESStageBtnSystem::View(button)->E_UnSelectBtnButton()->onClick.Invoke();
    game.RunFrames(2);
    EXPECT_FALSE(button.beginnerGuideFingerView);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasSelectChapter));
    EXPECT_TRUE(ESStageBtnSystem::View(button)->E_PreImage()->GetNode().ActiveSelf()) << "the selected chapter";
    // A refresh decides again whether the finger is needed, so this shows that the click was
    // remembered and did not merely remove the view.
    ESStageBtnSystem::Refresh(button);
    EXPECT_FALSE(button.beginnerGuideFingerView) << "not again";
    // A new button has no state of its own from the click, so the missing finger must come from
    // the saved stat.
    ESStageBtn& another = Button(first);
    EXPECT_FALSE(another.beginnerGuideFingerView);
}

TEST_F(ChapterButtonTest, OnlyTheFirstChapterHasAFinger) {
    OpenGate();
    for (const auto& [id, chapter] : Chapters().childDict) {
        // No chapter has been selected yet in this game, so the finger is missing because of the
        // chapter and not because of the stat.
        if (id == ItemHelper::LoadedTables().TbStageConfig.FirstChapterId) continue;
        EXPECT_FALSE(Button(id).beginnerGuideFingerView) << id;
    }
}

} // namespace
