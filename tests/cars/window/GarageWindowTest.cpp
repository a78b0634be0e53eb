// The garage window in the booted game: the one action each card offers, what the actions do,
// repeated shows and hides, money that turns a price payable, and the new-car window.
#include "../GarageWindowSupport.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "platform/Analytics.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/ParticleSystem.h"
#include "platform/SkeletalView.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/window/UITemplateValidator.h"
#include "core/Global.h"

#include <algorithm>
#include <set>

using namespace Quarvel;
using GarageTest::GarageWindowFixture;
using Platform::AdOutcome;
using Platform::Adverts;

namespace {

// Opens the garage window in a running game, sets spots, purse and adverts directly, then presses
// the card buttons and reads back the state each card shows. The checks go past the card to what
// an action leaves behind: the selected spot, the money, sounds, vibrations, analytics events and
// the new-car window. Sounds, vibrations and events are running totals, so tests take a count
// first and compare the difference. Frames have to be run between an action and its check wherever
// the window loads, waits for an advert or polls the purse.
class GarageWindowTest : public GarageWindowFixture {
protected:
    static size_t Plays() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play); }
    size_t Vibrations() { return game.Host().GetHaptics().Count(); }
    // Matches on the end of the name, so a prefix put before the event's own name doesn't matter.
    static size_t TrackedAs(const std::string& suffix) {
        return std::count_if(Platform::Analytics::Instance().Events().begin(), Platform::Analytics::Instance().Events().end(),
                             [&](const auto& e) { return e.name.ends_with(suffix); });
    }
    // Ids in the order of the cards in the list, so comparing with the chain's ids checks order as
    // well as completeness.
    static std::vector<int32_t> CardSpots() {
        std::vector<int32_t> ids;
        for (const Ref<ESCarItem>& card : Garage()->esCarItemList) ids.push_back(card->data->configId);
        return ids;
    }
    static std::vector<int32_t> ChainIds() {
        std::vector<int32_t> ids;
        for (const auto& [id, spot] : Spots().childDict) ids.push_back(id);
        return ids;
    }
    // The card objects out of the pool under the list.
    static std::set<Platform::Node*> CardObjects() {
        std::set<Platform::Node*> out;
        // An inactive child is an object resting in the pool. Counting only the active ones gives
        // the cards on show.
        for (Platform::Node* child : UIGarageSystem::View(*Garage())->EG_StoreItemContentRect()->GetNode().Children())
            if (child->ActiveSelf()) out.insert(child);
        return out;
    }
    static std::vector<std::string> SkinEntries(Platform::SkeletonGraphic& graphic) {
        std::vector<std::string> names;
        for (const auto& entry : graphic.GetSkeleton()->GetSkin()->Entries()) names.push_back(entry.name);
        return names;
    }
    // Gives the animation on track 0 with " loop" added when it repeats, and an empty string when
    // the track is empty.
    static std::string Track0(Platform::SkeletonGraphic& graphic) {
        const auto* entry = graphic.GetAnimationState()->GetCurrent(0);
        return entry == nullptr ? "" : entry->animation + (entry->loop ? " loop" : "");
    }
};

TEST_F(GarageWindowTest, TheTemplatesHoldTheElementsOfTheirViews) {
    auto* keys = dynamic_cast<ResourcesReferenceContainer*>(Global::Instance()->resourcesReferenceContainer);
    ASSERT_NE(keys, nullptr);
    const std::set<std::string> ours = {"UIGarageViewComponent", "ESCarItemViewComponent", "UIGetCarViewComponent"};
    size_t checked = 0;
    for (const UIViewAttribute* view : UITemplateValidator::Views()) {
        // Other windows' views are registered in the same list and are passed over here.
        if (!ours.contains(view->ViewName)) continue;
        ++checked;
        EXPECT_EQ(UITemplateValidator::Validate(*view, game.Host().Assets(), *keys), std::vector<std::string>{}) << view->ViewName;
    }
    // Without this count, a view missing from the registry would be skipped silently and the test
    // would still pass.
    EXPECT_EQ(checked, ours.size());
}

// Level x unlocked x driven x rule x adverts x purse: the one thing each card offers.
TEST_F(GarageWindowTest, EachCardOffersTheOneActionThatWorksNow) {
    ShowGarage();
    ASSERT_EQ(CardSpots().size(), ChainIds().size());
    const std::string freeText = L10NHelper::GetValue("免费按钮/描述");
    struct Case {
        const char* name;
        bool level, unlocked, driven, isAd, isFree, adsOn;
        CurrencyType type;
        int32_t price;
        double money;
        int64_t gems;
        std::string expected;
    };
    // Prices are tried at the exact limit: 20000 in the purse pays for 20000 and 19999 doesn't,
    // likewise 200 and 199 gems. The advert rule is tested together with an affordable price to
    // fix which one wins, and the unlocked rows carry a price with an empty purse to show that it
    // no longer counts.
    const Case cases[] = {
        {"level unmet", false, false, false, false, false, true, CurrencyType::Money, 20000, 1e9, 0, "level Requires level 4"},
        {"advert rule, adverts on", true, false, false, true, false, true, CurrencyType::None, 0, 0, 0, "ad"},
        {"advert rule, adverts removed", true, false, false, true, false, false, CurrencyType::None, 0, 0, 0, "free"},
        {"advert rule wins over a price", true, false, false, true, false, true, CurrencyType::Money, 5, 100, 0, "ad"},
        {"money affordable", true, false, false, false, false, true, CurrencyType::Money, 20000, 20000, 0, "money"},
        {"money unaffordable", true, false, false, false, false, true, CurrencyType::Money, 20000, 19999, 0, "moneyGray"},
        {"money priced 0", true, false, false, false, false, true, CurrencyType::Money, 0, 0, 0, "money " + freeText},
        {"gems affordable", true, false, false, false, false, true, CurrencyType::Gem, 200, 0, 200, "gem"},
        {"gems unaffordable", true, false, false, false, false, true, CurrencyType::Gem, 200, 1e9, 199, "gemGray"},
        {"free rule", true, false, false, false, true, true, CurrencyType::None, 0, 0, 0, "free"},
        {"no usable cost", true, false, false, false, false, true, CurrencyType::Petrol, 5, 1e9, 1000, "none"},
        {"unlocked, driven", true, true, true, false, false, true, CurrencyType::Money, 20000, 0, 0, "inUse"},
        {"unlocked, not driven", true, true, false, false, false, true, CurrencyType::Money, 20000, 0, 0, "drive"},
    };
    // Each round sets every input of the table again, so no case depends on what the one before
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRule(2, Rule(c.isAd, c.isFree, c.type, c.price));
        Spot(2).reachLevelConditon = c.level;
        SetUnlocked(2, c.unlocked);
        // Either spot 2 or spot 1 is the driven one, since the selection has to point at some
        // spot.
        Spots().currentSelectId = c.driven ? 2 : 1;
        AdComponent::Instance->isRemoveAll = !c.adsOn;
        SetMoney(c.money);
        SetGems(c.gems);
        // Only the card is redrawn. It takes the level flag as set above, whereas a refresh of the
        // window would check the levels again and overwrite it.
        ESCarItemSystem::Refresh(*Card(2));
        const std::string state = State(2);
        // A paid button's price text depends on number formatting, so only its prefix is checked,
        // plus that it isn't the free text. A price of 0 keeps the money button but shows the free
        // text, and is compared in full below.
        if (c.expected == "money") {
            EXPECT_TRUE(state.starts_with("money ") && state != "money " + freeText) << state;
        } else {
            EXPECT_EQ(state, c.expected);
        }
    }
}

TEST_F(GarageWindowTest, DriveSelectsTheSpotAndTheInUseMarkerDrivesTheStartSpot) {
    const int32_t start = ItemHelper::LoadedTables().TbGarageSpotConfig.GarageSpotStartId;
    // Set wrong on purpose: the show must correct it, or the start spot's card couldn't read
    // "inUse" below.
    Spot(start).reachLevelConditon = false;
    Spot(2).reachLevelConditon = true;
    SetUnlocked(2, true);
    ShowGarage();
    ASSERT_EQ(State(2), "drive");
    // The window checks the levels itself, so a level already reached shows at once.
    ASSERT_EQ(State(start), "inUse");

    const size_t plays = Plays();
    ASSERT_TRUE(Press(CardView(2).E_DriveBtnButton()));
    EXPECT_EQ(Spots().currentSelectId, 2);
    EXPECT_GT(Plays(), plays);
    EXPECT_EQ(State(2), "inUse") << "the drive refreshed the window";
    EXPECT_EQ(State(start), "drive");
    Unit* car = GarageSpotComponentSystem::GetUnit(Spots());
    // Spot 2 has its own row to look up animations by, while the start spot is read with a null
    // row and falls back to the car's own animations.
    const DocAnim* coupe = UnitHelper::GetUniAnim(car, &Spot(2).DocUnit(), false);
    const DocAnim* own = UnitHelper::GetUniAnim(car, nullptr, false);
    ASSERT_TRUE(coupe != nullptr && own != nullptr);
    EXPECT_EQ(Track0(*ESCarItemSystem::Skeleton(*Card(2))), coupe->RaceIdleAnim + " loop") << "the driven card races";
    EXPECT_EQ(Track0(*ESCarItemSystem::Skeleton(*Card(start))), own->Idle2Anim + " loop");
    // The light isn't a child of the card, so the host's root nodes are searched for an active
    // pooled object with the effect's key whose particles have played.
    bool effect = false;
    for (Platform::Node* node : game.Host().Roots())
        if (auto* particles = node->GetComponent<Platform::ParticleSystem>(); particles != nullptr && node->ActiveSelf())
            effect = effect || (node->GetComponent<BehaviourPoolObject>() != nullptr &&
                                node->GetComponent<BehaviourPoolObject>()->Key == ESCarItemSystem::DriveEffect && particles->PlayCount() > 0);
    EXPECT_TRUE(effect) << "the light plays at the drive button";

    // Pressing the marker on a driven spot gives it up, and the selection falls back to the start
    // spot.
    ASSERT_TRUE(Press(CardView(2).E_InUseButton()));
    EXPECT_EQ(Spots().currentSelectId, start);
    EXPECT_EQ(State(start), "inUse");
    // On the start spot there is nothing to fall back to, so the same press must leave the
    // selection as it is.
    ASSERT_TRUE(Press(CardView(start).E_InUseButton()));
    EXPECT_EQ(Spots().currentSelectId, start) << "the start spot stays driven";
    EXPECT_EQ(State(start), "inUse");
}

TEST_F(GarageWindowTest, APaidUnlockPaysOnceAndAFailedOneChangesNothing) {
    Spot(2).reachLevelConditon = true;
    // One short of the price of 20000.
    SetMoney(19999);
    ShowGarage();
    ASSERT_EQ(State(2), "moneyGray");
    // Passes whether the grey button refuses the press or accepts it without effect; what must not
    // happen is an unlock.
    EXPECT_FALSE(game.Host().Pointers().Press(&PriceButton(2, "moneyGray")->GetNode()).Clicked() && GarageSpotSystem::IsUnlock(Spot(2)));
    // Calls the handler directly, past the button, so the refusal is shown to come from the
    // handler's own check of the purse.
    ESCarItemSystem::OnMoney(*Card(2));
    game.RunFrames(2);
    EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(2)));
    EXPECT_EQ(Money(), 19999);
    EXPECT_EQ(State(2), "moneyGray");
    EXPECT_FALSE(Visible(UIGetCar::StaticType()));

    SetMoney(25000);
    // The window picks up a changed purse only after up to half a second, so the button needs
    // these frames to turn from grey to payable.
    game.RunFrames(40);
    // Read after those frames and not taken as 25000, because income may have come in meanwhile.
    const double before = Money();
    ASSERT_TRUE(Press(PriceButton(2, "money")));
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(Spot(2)));
    const double after = Money();
    // Starting from 25000, anything from 5000 to 5001 passes: the price was taken once, with at
    // most 1 of income on top.
    EXPECT_LE(after, before - 20000 + 1) << "income may run in the frame";
    EXPECT_GE(after, before - 20000);
    EXPECT_EQ(Spots().currentSelectId, 2);
    EXPECT_EQ(State(2), "inUse") << "the unlock's events refreshed the card";
    // The spot is unlocked by now, so a late second call must not charge. No frame runs in
    // between, which is why the amounts can be compared exactly.
    ESCarItemSystem::OnMoney(*Card(2));
    EXPECT_EQ(Money(), after) << "paid once";
    ASSERT_TRUE(Visible(UIGetCar::StaticType()));
    // The new-car window covers the list and would be in the way of the next press.
    UIComponentSystem::HideWindow(Windows(), &UIGetCar::StaticType());

    // Gems: a second spot priced in gems.
    Spot(4).reachLevelConditon = true;
    SetGems(250);
    UIGarageSystem::Refresh(*Garage());
    ASSERT_EQ(State(4), "gem");
    ASSERT_TRUE(Press(PriceButton(4, "gem")));
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(Spot(4)));
    EXPECT_EQ(State(4), "inUse");
}

TEST_F(GarageWindowTest, TheAdvertUnlocksWhenWatchedAndNothingChangesWhenItFails) {
    Spot(3).reachLevelConditon = true;
    ShowGarage();
    ASSERT_EQ(State(3), "ad");

    Adverts::Instance().ScriptNext(AdOutcome::Failed, 1);
    // Counted before the failing advert, so the single extra vibration expected at the end also
    // proves that the failure gave none.
    const size_t vibrations = Vibrations();
    ASSERT_TRUE(Press(PriceButton(3, "ad")));
    game.RunFrames(3);
    EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(3)));
    EXPECT_EQ(TrackedAs("unlock_garage_spot_ad"), 0u);
    EXPECT_EQ(State(3), "ad");

    // Scripted to pay out later than the press, which leaves a moment to see the spot still
    // locked; six frames afterwards it is unlocked.
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 4);
    const size_t plays = Plays();
    // The analytics event tells of a spot already unlocked.
    int unlockedAtEvent = -1;
    Platform::Analytics::Instance().SetListener([&](const Platform::Analytics::Event& e) {
        if (e.name.ends_with("unlock_garage_spot_ad")) unlockedAtEvent = GarageSpotSystem::IsUnlock(Spot(3)) ? 1 : 0;
    });
    ASSERT_TRUE(Press(PriceButton(3, "ad")));
    EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(3))) << "not before the advert pays out";
    game.RunFrames(6);
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(Spot(3)));
    EXPECT_EQ(TrackedAs("unlock_garage_spot_ad"), 1u);
    EXPECT_EQ(unlockedAtEvent, 1) << "the event after the grant";
    // The listener holds references to this test's locals, and the analytics instance lives on
    // after it, so it is taken off here.
    Platform::Analytics::Instance().SetListener(nullptr);
    EXPECT_EQ(Vibrations(), vibrations + 1);
    EXPECT_GE(Plays(), plays + 2) << "the tap's sound and the success's";
    EXPECT_EQ(State(3), "inUse");

    UIComponentSystem::HideWindow(Windows(), &UIGetCar::StaticType());
    // Adverts removed: the free button unlocks without an advert.
    Spot(4).reachLevelConditon = true;
    // The same advert rule as an ordinary advert spot: it is the removal of adverts that turns the
    // button into the free one.
    SetRule(4, Rule(true, false, CurrencyType::None, 0));
    AdComponent::Instance->isRemoveAll = true;
    UIGarageSystem::Refresh(*Garage());
    ASSERT_EQ(State(4), "free");
    ASSERT_TRUE(Press(PriceButton(4, "free")));
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(Spot(4)));
}

TEST_F(GarageWindowTest, AnAdvertSpotIsNotFreeWhileNoAdvertIsReady) {
    // Unavailable is not the same as removed: the card must go on offering the advert, and
    // pressing it must not give the car away.
    Platform::Adverts::Instance().SetAvailable(false);
    Spot(4).reachLevelConditon = true;
    SetRule(4, Rule(true, false, CurrencyType::None, 0));
    ShowGarage();
    ASSERT_EQ(State(4), "ad");
    // A press without an advert must leave this count alone, so no reward is reported that wasn't
    // given.
    const size_t tracked = TrackedAs("unlock_garage_spot_ad");
    ASSERT_TRUE(Press(PriceButton(4, "ad")));
    game.RunFrames(3);
    EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(4)));
    EXPECT_EQ(TrackedAs("unlock_garage_spot_ad"), tracked);
    EXPECT_EQ(State(4), "ad") << "the card stays as it was, to be tried again";
}

TEST_F(GarageWindowTest, AFreeRuleUnlocksFromTheFreeButton) {
    Spot(5).reachLevelConditon = true;
    // The free rule works with adverts still on; no removal is needed, unlike for an advert spot.
    SetRule(5, Rule(false, true, CurrencyType::None, 0));
    ShowGarage();
    ASSERT_EQ(State(5), "free");
    const double money = Money();
    ASSERT_TRUE(Press(PriceButton(5, "free")));
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(Spot(5)));
    EXPECT_EQ(Money(), money);
}

TEST_F(GarageWindowTest, ShowsAndHidesKeepOneCardPerSpotOnPooledObjects) {
    KivTask<UIWindow*> first = UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(Windows()));
    // Asked for before a frame has run, so the second show meets the first one still loading.
    KivTask<UIWindow*> second = UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(Windows()));
    game.RunFrames(3);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    std::vector<int32_t> cards = CardSpots();
    EXPECT_EQ(cards, ChainIds()) << "showing twice loads the cards once";
    EXPECT_EQ(CardObjects().size(), ChainIds().size());

    // A hide and a show before the first cards finished loading.
    HideGarage();
    EXPECT_TRUE(Garage()->esCarItemList.empty());
    // This show is cut off by the hide below before its cards can load. If its loading went on
    // regardless, the fourth show would end up with doubled cards.
    KivTask<UIWindow*> third = UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(Windows()));
    HideGarage();
    KivTask<UIWindow*> fourth = UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(Windows()));
    game.RunFrames(3);
    cards = CardSpots();
    // Sorted on both sides: after interrupted shows the test asks for one card per spot and leaves
    // their order open.
    std::sort(cards.begin(), cards.end());
    std::vector<int32_t> chain = ChainIds();
    std::sort(chain.begin(), chain.end());
    EXPECT_EQ(cards, chain);
    // Kept to compare with the last show, which must reuse exactly these nodes and not create new
    // ones.
    const std::set<Platform::Node*> objects = CardObjects();
    EXPECT_EQ(objects.size(), chain.size()) << "every card of an earlier show went back to the pool";

    HideGarage();
    EXPECT_TRUE(CardObjects().empty());
    ShowGarage();
    EXPECT_EQ(CardObjects(), objects) << "a later show takes the same pooled objects";
}

TEST_F(GarageWindowTest, MoneyEarnedTurnsTheGreyButtonIntoTheMoneyButtonWithinHalfASecond) {
    Spot(2).reachLevelConditon = true;
    SetMoney(100);
    ShowGarage();
    // Lets the show and the first purse change settle, so the frames counted below start from a
    // quiet window.
    game.RunFrames(40);
    ASSERT_EQ(State(2), "moneyGray");
    SetMoney(150); // still short: nothing to redraw
    SetMoney(20000);
    int frames = 0;
    // The limit of 60 frames ends the loop if the button never changes, and the checks below then
    // fail instead of the test hanging.
    while (State(2) == "moneyGray" && frames < 60) {
        game.RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(State(2).starts_with("money ")) << State(2);
    // Half a second is 30 frames at 60 a second; one more is allowed for the frame in which the
    // change is noticed.
    EXPECT_LE(frames, 31) << "within 0.5 s";
    // The other direction counts too: money lost must turn the button grey again within the same
    // time.
    SetMoney(10);
    game.RunFrames(31);
    EXPECT_EQ(State(2), "moneyGray");
}

TEST_F(GarageWindowTest, TheNewCarWindowShowsTheFinalFormWithTheDriverAndKeepsTheFirstCar) {
    Spot(2).reachLevelConditon = true;
    Spot(3).reachLevelConditon = true;
    SetMoney(30000);
    ShowGarage();
    // Spot 2 has to be a final form, or the comparison of its skins below would prove nothing
    // about that look.
    ASSERT_TRUE(Spot(2).DocUnit().IsFinalForm);
    Platform::SkeletonGraphic* cardCar = ESCarItemSystem::Skeleton(*Card(2));
    ASSERT_NE(cardCar, nullptr);
    // Copied before the purchase, because the unlock refreshes the card and may redraw its car.
    const std::vector<std::string> cardSkins = SkinEntries(*cardCar);

    ASSERT_TRUE(Press(PriceButton(2, "money")));
    game.RunFrames(3);
    ASSERT_TRUE(Visible(UIGetCar::StaticType()));
    UIGetCar& window = *UIComponentSystem::GetWindow<UIGetCar>(Windows());
    UIGetCarViewComponent& view = *UIGetCarSystem::View(window);
    auto* car = view.EG_CarSkeletonRect()->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true);
    ASSERT_NE(car, nullptr);
    const std::vector<std::string> windowSkins = SkinEntries(*car);
    // More entries than the card's car, and the loop below finds each of the card's entries among
    // them: the window shows the same car with something added, not a different one.
    EXPECT_GT(windowSkins.size(), cardSkins.size()) << "the window's car has its driver";
    for (const std::string& name : cardSkins) EXPECT_NE(std::find(windowSkins.begin(), windowSkins.end(), name), windowSkins.end()) << name;
    Unit* unit = GarageSpotComponentSystem::GetUnit(Spots());
    // The last argument is true here and false where the cards' animations are looked up, matching
    // the car with its driver.
    const DocAnim* anim = UnitHelper::GetUniAnim(unit, &Spot(2).DocUnit(), true);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(Track0(*car), anim->IdleAnimation + " loop");
    EXPECT_EQ(view.E_TextText()->Text(), "The Coupe joins your garage!");

    // A second unlock while it is open.
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 1);
    ESCarItemSystem::OnAd(*Card(3)); // the new-car window lies over the list
    game.RunFrames(3);
    ASSERT_TRUE(GarageSpotSystem::IsUnlock(Spot(3)));
    // The text set for the first car must survive the second unlock, which goes through without
    // replacing it.
    EXPECT_EQ(view.E_TextText()->Text(), "The Coupe joins your garage!");

    ASSERT_TRUE(Press(ESGetBtnSystem::View(*view.ESGetBtn())->E_GetButtonButton()));
    // A single press closes the window, so the second unlock has not left another one to be
    // dismissed.
    EXPECT_FALSE(Visible(UIGetCar::StaticType()));
}

} // namespace

namespace {

class GarageTabTest : public GarageWindowFixture {};

TEST_F(GarageTabTest, TheGarageTabOpensBehindItsGateAndTheOtherTabsHideTheWindow) {
    ShowGarage();
    // The sheet is taken from the garage window and is used again after that window is hidden, so
    // hiding must keep the window and its sheet alive.
    ESBottomSheet& sheet = *UIGarageSystem::View(*Garage())->ESBottomSheet();
    ESBottomSheetViewComponent& sheetView = *ESBottomSheetSystem::View(sheet);
    ESBottomTabViewComponent& tabs = *ESBottomTabSystem::View(*sheetView.ESBottomTabGarage());
    const int32_t level = GarageSpotComponentSystem::GetUnlockLevel(Spots());
    EXPECT_TRUE(tabs.RootToggle()->IsOn());
    ASSERT_FALSE(GarageSpotComponentSystem::IsActivate(Spots()));
    EXPECT_TRUE(Shown(tabs.E_LockTextText()));
    EXPECT_EQ(tabs.E_LockTextText()->Text(), L10NHelper::GetValueParam("改装界面/等级条件", {std::to_string(level)}));
    // The check above builds its text through the same lookup and would pass with a text that
    // lacks the number; this one makes sure the level is really shown.
    EXPECT_NE(tabs.E_LockTextText()->Text().find(std::to_string(level)), std::string::npos);

    // Exactly the unlock level is enough to open the gate. The label goes only with the refresh
    // that follows.
    ASSERT_TRUE(GarageSpotComponentSystem::Activate(Spots(), level));
    UIGarageSystem::Refresh(*Garage());
    EXPECT_FALSE(Shown(tabs.E_LockTextText()));

    ESBottomSheetSystem::OnShopToggle(sheet, true);
    game.RunFrames(2);
    EXPECT_FALSE(Visible(UIGarage::StaticType()));
    EXPECT_TRUE(Garage()->esCarItemList.empty()) << "the hide disposed the cards";
    ESBottomSheetSystem::OnGarageToggle(sheet, true);
    game.RunFrames(3);
    EXPECT_TRUE(Visible(UIGarage::StaticType()));
    // Coming back builds the cards anew, one for each spot, since the hide had emptied the list.
    EXPECT_EQ(Garage()->esCarItemList.size(), Spots().childDict.size());
}

} // namespace
