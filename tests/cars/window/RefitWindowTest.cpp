// The refit window: it opens on Global, a quick run of page switches ends with the last page's
// cards once each, each page's camera target and answers to the car view, the rear-wing hint,
// and the cards that follow money and gems while a page is open.
#include "../RefitTestSupport.h"

#include "cars/EquipmentHelper.h"
#include "cars/window/UIRefit.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/window/UIWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

using Ids = std::vector<int32_t>;

using TestSupport::CallLogsOff;

class RefitWindowTest : public RefitFixture {
protected:
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    UIRefit& Open() {
        Await(UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(Windows()), &UIRefit::StaticType(), nullptr));
        game.RunFrames(3);
        UIRefit* refit = UIComponentSystem::GetWindow<UIRefit>(Windows());
        if (refit == nullptr) throw std::runtime_error("no refit window");
        return *refit;
    }
    static Ids Cards(const UIRefit& refit) {
        Ids ids;
        for (const auto& [id, card] : refit.storeItemDict) ids.push_back(id);
        return ids;
    }
    // The store card objects under the list that are in use.
    static int ShownObjects(UIRefit& refit) {
        int count = 0;
        Platform::RectTransform* content = UIRefitSystem::View(refit)->EG_StoreItemContent();
        for (Platform::Node* child : content->GetNode().Children())
            if (child->ActiveSelf()) ++count;
        return count;
    }
    Ids PageItems(EquipStorePageType type) {
        Ids ids;
        for (const auto& [id, item] : EquipStoreComponentSystem::GetPage(Store(), type)->childDict) ids.push_back(id);
        return ids;
    }
    static std::set<Platform::Node*> CardObjects(UIRefit& refit) {
        std::set<Platform::Node*> objects;
        for (Platform::Node* child : UIRefitSystem::View(refit)->EG_StoreItemContent()->GetNode().Children())
            if (child->ActiveSelf()) objects.insert(child);
        return objects;
    }
    // The object and every object under it.
    static int Nodes(Platform::Node& top) {
        int count = 0;
        std::vector<Platform::Node*> open{&top};
        while (!open.empty()) {
            Platform::Node* node = open.back();
            open.pop_back();
            ++count;
            for (Platform::Node* child : node->Children()) open.push_back(child);
        }
        return count;
    }
    ESStoreItemViewComponent& CardView(UIRefit& refit, int32_t id) {
        return *ESStoreItemSystem::View(*UIRefitSystem::GetStoreItem(refit, id));
    }
};

TEST_F(RefitWindowTest, AQuickRunOfPageSwitchesEndsWithTheLastPagesCardsOnceEach) {
    UIRefit& refit = Open();
    EXPECT_EQ(refit.equipmentType, EquipStorePageType::Global);
    EXPECT_TRUE(Cards(refit).empty());
    UIRefitSystem::OnRoofPageToggle(refit);
    UIRefitSystem::OnSeatPageToggle(refit);
    UIRefitSystem::OnRoofPageToggle(refit);
    game.RunFrames(20);
    EXPECT_EQ(Cards(refit), PageItems(EquipStorePageType::RoofPage));
    EXPECT_EQ(ShownObjects(refit), static_cast<int>(PageItems(EquipStorePageType::RoofPage).size()));
    // Two more pages with a frame between them.
    UIRefitSystem::OnSeatPageToggle(refit);
    game.RunFrames(1);
    UIRefitSystem::OnExhaustPageToggle(refit);
    game.RunFrames(20);
    EXPECT_EQ(Cards(refit), PageItems(EquipStorePageType::ExhaustPage));
    EXPECT_EQ(ShownObjects(refit), static_cast<int>(PageItems(EquipStorePageType::ExhaustPage).size()));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitWindowTest, EachPageAnswersTheCarViewAndTheWindowAlwaysOpensOnGlobal) {
    struct Case {
        void (*toggle)(UIRefit&);
        EquipStorePageType page;
        EquipmentType type;
        bool global;
    };
    const Case cases[] = {
        {&UIRefitSystem::OnGlobalToggle, EquipStorePageType::Global, EquipmentType::Global, true},
        {&UIRefitSystem::OnRearWingPageToggle, EquipStorePageType::RearWingPage, EquipmentType::RearWing, true},
        {&UIRefitSystem::OnExhaustPageToggle, EquipStorePageType::ExhaustPage, EquipmentType::Exhaust, true},
        {&UIRefitSystem::OnRoofPageToggle, EquipStorePageType::RoofPage, EquipmentType::Roof, true},
        {&UIRefitSystem::OnSeatPageToggle, EquipStorePageType::SeatPage, EquipmentType::CarSeat, false},
    };
    UIRefit& refit = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        c.toggle(refit);
        game.RunFrames(5);
        EXPECT_EQ(refit.equipmentType, c.page);
        EXPECT_EQ(UIRefitSystem::GetEquipmentType(refit), c.type);
        EXPECT_EQ(UIRefitSystem::IsGlobal(refit), c.global);
    }
    // Hidden on the seat page, shown again: Global, no cards.
    UIComponentSystem::HideWindow(Windows(), &UIRefit::StaticType());
    game.RunFrames(2);
    EXPECT_FALSE(refit.isShow);
    UIRefit& again = Open();
    EXPECT_EQ(&again, &refit);
    EXPECT_EQ(again.equipmentType, EquipStorePageType::Global);
    EXPECT_TRUE(UIRefitSystem::IsGlobal(again));
    EXPECT_TRUE(Cards(again).empty());
}

TEST_F(RefitWindowTest, TheRearWingHintStaysUntilThatPageIsFirstOpened) {
    UIRefit& refit = Open();
    game.RunFrames(5);
    EXPECT_TRUE(refit.beginnerGuideFingerView);
    UIRefitSystem::OnRoofPageToggle(refit);
    game.RunFrames(5);
    EXPECT_TRUE(refit.beginnerGuideFingerView) << "another page keeps it";
    UIRefitSystem::OnRearWingPageToggle(refit);
    game.RunFrames(5);
    EXPECT_FALSE(refit.beginnerGuideFingerView);
    EXPECT_TRUE(Flag(GameStatsType::HasClickRearWingPage));
    UIRefitSystem::OnGlobalToggle(refit);
    game.RunFrames(5);
    EXPECT_FALSE(refit.beginnerGuideFingerView) << "it never comes back";
}

TEST_F(RefitWindowTest, MoneyEarnedTurnsAGreyButtonIntoThePayButtonWithinHalfASecond) {
    const DocEquipStoreItem& money = Item(502).DocData();
    SetPurse(money.Price - 1, 0);
    UIRefit& refit = Open();
    UIRefitSystem::OnRearWingPageToggle(refit);
    game.RunFrames(10);
    ASSERT_TRUE(Shown(CardView(refit, 502).ESMoneyGrayBtn()));
    Player().GetComponent<CurrencyComponent>()->Money(money.Price);
    game.RunFrames(31); // half a second of frames
    EXPECT_TRUE(Shown(CardView(refit, 502).ESMoneyBtn()));
    EXPECT_FALSE(Shown(CardView(refit, 502).ESMoneyGrayBtn()));
    // Gems redraw every card: the gem card turns payable at once.
    ASSERT_TRUE(Shown(CardView(refit, 503).ESGemGrayBtn()));
    NumericComponentSystem::Set(*Player().GetComponent<NumericComponent>(), NumericType::Gem, Item(503).DocData().Price);
    game.RunFrames(3);
    EXPECT_TRUE(Shown(CardView(refit, 503).ESGemBtn()));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitWindowTest, TheSecondShowMakesNothingNew) {
    // The first show loads the window; a page visited leaves its cards in the pool.
    UIRefit& refit = Open();
    UIRefitSystem::OnRearWingPageToggle(refit);
    game.RunFrames(10);
    const std::set<Platform::Node*> wingCards = CardObjects(refit);
    ASSERT_EQ(wingCards.size(), PageItems(EquipStorePageType::RearWingPage).size());
    UIComponentSystem::HideWindow(Windows(), &UIRefit::StaticType());
    game.RunFrames(2);
    Platform::Node& root = *UIRefitSystem::View(refit)->uiTransform;
    ESEquipItem* wing = UIRefitSystem::View(refit)->ES_EquipItemRearWing();
    int nodes = -1;
    size_t entities = 0;
    for (int show = 0; show < 3; ++show) {
        SCOPED_TRACE(show);
        UIRefit& again = Open();
        EXPECT_EQ(&again, &refit);
        EXPECT_TRUE(Cards(refit).empty());
        EXPECT_EQ(UIRefitSystem::View(refit)->ES_EquipItemRearWing(), wing);
        if (show == 0) {
            nodes = Nodes(root);
            entities = UIRefitSystem::View(refit)->Children().Count();
        }
        EXPECT_EQ(Nodes(root), nodes) << "no card or finger object made again";
        EXPECT_EQ(UIRefitSystem::View(refit)->Children().Count(), entities);
        UIComponentSystem::HideWindow(Windows(), &UIRefit::StaticType());
        game.RunFrames(2);
    }
    // The pooled store cards come back for the page.
    UIRefitSystem::OnRearWingPageToggle(Open());
    game.RunFrames(10);
    EXPECT_EQ(CardObjects(refit), wingCards);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitWindowTest, AnEquippedCardFollowsThePartChangedBetweenShows) {
    // The card skips a part it shows already, so each change between shows must still reach it.
    struct Step {
        int32_t part; // 0: the wing taken off
        const char* bonus;
        const char* rareIcon;
    };
    const Step steps[] = {{4001, "5", "Icon/Rare/1"}, {4002, "10", "Icon/Rare/2"}, {0, "", ""}, {4002, "10", "Icon/Rare/2"}};
    int32_t fitted = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.part);
        if (fitted != 0) EquipmentHelper::SlotRemoveItem(Car(), fitted);
        if (step.part != 0) Fit(step.part);
        fitted = step.part;
        UIRefit& refit = Open();
        ESEquipItemViewComponent& card = *ESEquipItemSystem::View(*UIRefitSystem::View(refit)->ES_EquipItemRearWing());
        EXPECT_EQ(Shown(card.EG_Item()), step.part != 0);
        EXPECT_EQ(Shown(card.EG_Empty()), step.part == 0);
        if (step.part != 0) {
            EXPECT_EQ(card.E_SpeedUpDescText()->Text(), L10NHelper::GetValueParam("Part/Desc/Speed", {std::string(step.bonus)}));
            ASSERT_NE(card.E_InfoImage()->sprite, nullptr);
            EXPECT_TRUE(card.E_InfoImage()->sprite->Path().ends_with(step.rareIcon)) << card.E_InfoImage()->sprite->Path();
        }
        UIComponentSystem::HideWindow(Windows(), &UIRefit::StaticType());
        game.RunFrames(2);
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitWindowTest, TheSecondShowAllocatesOnlyTheClickSound) {
    // Every add-on slot filled, so the Global cards carry their bonus texts and icons.
    for (const int32_t part : {4001, 5001, 6001, 7001}) Fit(part);
    // Warm-up: the first show loads the window, the second one settles every text and pool.
    for (int warm = 0; warm < 2; ++warm) {
        UIRefit& refit = Open();
        if (warm == 0) {
            UIRefitSystem::OnSeatPageToggle(refit);
            game.RunFrames(5);
        }
        UIComponentSystem::HideWindow(Windows(), &UIRefit::StaticType());
        game.RunFrames(2);
    }
    CallLogsOff logsOff;
    game.Host().GetHaptics().Clear(); // the vibrator's log keeps its room
    TestSupport::AllocationCounter allocations;
    UIRefit& refit = Open();
    const size_t count = allocations.Count();
    EXPECT_TRUE(refit.isShow);
    EXPECT_EQ(refit.equipmentType, EquipStorePageType::Global);
    // What is left is not the window's: the tab click's sound copies its key once into the sound's
    // routine (1), since the sound plays on after the click has returned.
    EXPECT_EQ(count, 1u);
}

} // namespace
