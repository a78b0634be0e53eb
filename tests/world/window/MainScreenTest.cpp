// The main screen and its widgets in the booted game: the speed gauge and its flying texts, the
// tap tip, the turntable button, the income counter and the income level-up control.
#include "../WorldUiFixture.h"

#include "ads/SideBarAdComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/view/ESGarageBtn.h"
#include "cars/GarageSpotComponent.h"
#include "cars/WorkShopComponent.h"
#include "core/CurrentScenesComponent.h"
#include "guides/GuideComponent.h"
#include "guides/QuestHelper.h"
#include "platform/Analytics.h"
#include "platform/Graphics.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "world/view/ESIncomeSecond.h"
#include "world/view/ESincomeUpgrade.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/window/UIMain.h"
#include "world/WorldComponent.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Writes "+name" when its node turns on and "-name" when it turns off, into a shared list.
class NodeSwitches final : public Platform::Behaviour {
public:
    // Shared with the test, so the list outlives the nodes. It is assigned only after the
    // component has been added, and a switch that arrives before then finds it null and writes
    // nothing.
    std::shared_ptr<std::vector<std::string>> log;
    void OnEnable() override {
        if (log) log->push_back("+" + GetNode().Name());
    }
    void OnDisable() override {
        if (log) log->push_back("-" + GetNode().Name());
    }
};

// Adds short paths to the main window, its view and the gauge. Like the world helpers they
// dereference without a test, so they rely on the set-up having found the main window.
class MainScreenTest : public WorldTest::WorldUiFixture {
protected:
    void SetUp() override {
        WorldUiFixture::SetUp();
        game.RunFrames(3);
        ASSERT_NE(Main(), nullptr);
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    static WorldComponent& Worlds() { return *WorldComponentSystem::Of(Current()); }
    static World& TheWorld() { return *WorldComponentSystem::GetCurrent(Worlds()); }
    static IdleTapComponent& Tap() { return *WorldComponentSystem::GetTap(Worlds()); }
    static IdleInComeComponent& InCome() { return *WorldComponentSystem::GetInCome(Worlds()); }
    static UIMain* Main() { return Window<UIMain>(); }
    static UIMainViewComponent& MainView() { return *Main()->View(); }
    static ESProgressSpeed& Gauge() { return *MainView().ESProgressSpeed(); }
    static int64_t CarId() {
        return UnitHelper::GetMyUnit(Client())->GetComponent<GarageSpotComponent>()->unitId;
    }
    // Reads the number as the player sees it, from the text inside the gauge's shadowed label, and
    // so also covers the step from value to text.
    static std::string GaugeNumber() {
        ESTextWithShadow* number = ESProgressSpeedSystem::View(Gauge())->ESTextWithShadow();
        return ESTextWithShadowSystem::View(*number)->E_TextText()->Text();
    }
    // The texts of the speed-change labels now flying.
    static std::vector<std::string> FlyingSpeedTexts() {
        std::vector<std::string> texts;
        Platform::Node& anchor = ESProgressSpeedSystem::View(Gauge())->EG_FlyTextPos()->GetNode();
        // Labels that have landed stay under the anchor as inactive nodes and are passed over.
        for (Platform::Node* child : anchor.Children())
            if (child->ActiveSelf())
                if (auto* label = child->GetComponentInChildren<Platform::TextLabel>(true)) texts.push_back(label->Text());
        return texts;
    }
    // Hides the fixture's helper of the same name and is weaker: it reads the control's own switch
    // and ignores its parents, so a control can count as shown under a hidden panel.
    static bool Shown(const Platform::Component* c) { return c != nullptr && c->GetNode().ActiveSelf(); }
};

// Needs no booted game, since both functions depend on their argument alone.
TEST(MainScreenText, SpeedChangesAndTheGaugeNumber) {
    EXPECT_EQ(UIMainSystem::SpeedText(12), "+12 km/h");
    EXPECT_EQ(UIMainSystem::SpeedText(-3), "-3 km/h");
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and 0.5 gives 0. Other values
    // go to the nearest, so 2.49 gives 2 and 2.51 gives 3.
    const struct {
        float speed;
        int64_t shown;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {2.51f, 3}, {0.5f, 0}, {101.5f, 102}};
    for (const auto& c : cases) EXPECT_EQ(UIMainSystem::ShownSpeed(c.speed), c.shown) << c.speed;
}

// The window keeps two speeds: the gauge shows the one that includes the tap, while the flying
// texts come from changes of the one without it. The first show has to set both, or the first
// frame would report the car's whole speed as a gain.
TEST_F(MainScreenTest, TheFirstShowStartsTheGaugeAtTheCarsSpeedWithoutAText) {
    UIMain& main = *Main();
    EXPECT_TRUE(main.isLoad);
    const float tapped = UnitHelper::GetUnitSpeed(Current(), CarId());
    EXPECT_NEAR(main.preSpeed, tapped, 0.01f);
    EXPECT_EQ(main.curSpeed, UnitHelper::GetUnitSpeedWithoutTap(Current(), CarId()));
    EXPECT_EQ(GaugeNumber(), std::to_string(UIMainSystem::ShownSpeed(main.preSpeed)));
    EXPECT_TRUE(FlyingSpeedTexts().empty());
}

// Sets the remembered speeds back by hand, so that the next frames see a change of known size
// without any upgrade being bought.
TEST_F(MainScreenTest, AChangeOfTheUntappedSpeedFliesItsWholeDifference) {
    const struct {
        float change;
        const char* text; // null: none
    } cases[] = {{12.7f, "+12 km/h"}, {-3.2f, "-3 km/h"}, {0.6f, nullptr}, {-0.9f, nullptr}};
    // The difference is cut towards zero before it is shown: 12.7 flies as +12 and -3.2 as -3,
    // while 0.6 and -0.9 both become 0 and fly nothing.
    for (const auto& c : cases) {
        game.RunFrames(130); // the texts of the last case are back in the pool
        UIMain& main = *Main();
        const float untapped = UnitHelper::GetUnitSpeedWithoutTap(Current(), CarId());
        // Putting the remembered value 12.7 below the real one makes the window see a gain of
        // 12.7; a negative change puts it above and reads as a loss.
        main.curSpeed = untapped - c.change;
        main.preSpeed = UnitHelper::GetUnitSpeed(Current(), CarId()) + 5; // the gauge must move
        game.RunFrames(2);
        const std::vector<std::string> texts = FlyingSpeedTexts();
        if (c.text == nullptr) {
            EXPECT_TRUE(texts.empty()) << c.change;
        } else {
            ASSERT_EQ(texts.size(), 1u) << c.change;
            EXPECT_EQ(texts[0], c.text);
        }
    }
}

// A change that builds up while the world is hidden must be neither shown early nor lost, and must
// be reported a single time after the world returns.
TEST_F(MainScreenTest, TheGaugeStandsStillWhileTheWorldIsHiddenAndCatchesUpOnce) {
    UIMain& main = *Main();
    WorldSystem::Hide(TheWorld());
    const float untapped = UnitHelper::GetUnitSpeedWithoutTap(Current(), CarId());
    // The gap of 7.5 is cut to +7 when it is finally reported.
    main.curSpeed = untapped - 7.5f;
    main.preSpeed = 1;
    game.RunFrames(30);
    // Compared exactly, since even one easing step in the 30 hidden frames would move the value
    // off 1.
    EXPECT_EQ(main.preSpeed, 1);
    EXPECT_TRUE(FlyingSpeedTexts().empty());
    WorldSystem::Show(TheWorld());
    game.RunFrames(30);
    EXPECT_GT(main.preSpeed, 1);
    // Comparing the whole list also rules out a second text for the same change.
    EXPECT_EQ(FlyingSpeedTexts(), std::vector<std::string>{"+7 km/h"});
}

TEST_F(MainScreenTest, TheGaugeSwellsWithTheTapProgress) {
    ESProgressSpeed& gauge = Gauge();
    Platform::Node& root = *ESProgressSpeedSystem::View(gauge)->uiTransform;
    const float origin = gauge.originScale;
    // The progress is set and the refresh called with no frame in between, so the game's own step
    // cannot change the value first.
    Tap().progress = 0.5f;
    ESProgressSpeedSystem::RefreshScale(gauge);
    // Half progress enlarges the gauge by 17.5 percent of its original scale.
    EXPECT_NEAR(root.LocalScale().x, origin * 1.175f, 1e-5f);
    EXPECT_NEAR(root.LocalScale().z, origin * 1.175f, 1e-5f);
    // Going back to zero must give the original scale again, which shows that each refresh starts
    // from the stored origin and not from the current size.
    Tap().progress = 0;
    ESProgressSpeedSystem::RefreshScale(gauge);
    EXPECT_NEAR(root.LocalScale().x, origin, 1e-6f);
}

// The gauge entity stays while its view is disposed, so the frame step and the first show both
// have to cope with a missing view and still keep the speeds up to date.
TEST_F(MainScreenTest, AGaugeWithoutItsViewIsPassedOverByTheFramesAndTheShow) {
    UIMain& main = *Main();
    ESProgressSpeedSystem::View(Gauge())->Dispose();
    ASSERT_EQ(ESProgressSpeedSystem::View(Gauge()), nullptr);
    const float tapped = UnitHelper::GetUnitSpeed(Current(), CarId());
    main.preSpeed = tapped + 5; // the gauge must move
    game.RunFrames(2);
    // Started 5 above the target, the value must come down even though there is no gauge to draw
    // it on.
    EXPECT_LT(main.preSpeed, tapped + 5) << "the speed still eases";

    // Clearing the flag sends the window through its first-show path again, which sets the speed
    // outright instead of easing towards it.
    main.isLoad = false; // shown afresh
    KivTask<> shown = UIMainSystem::ShowWindowAsync(Ref<UIMain>(main), nullptr);
    game.RunFrames(2);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    EXPECT_TRUE(main.isLoad);
    EXPECT_NEAR(main.preSpeed, UnitHelper::GetUnitSpeed(Current(), CarId()), 0.01f);
}

TEST_F(MainScreenTest, TheTapTipFollowsTheTimerAndTheFirstFinishedSpeedUp) {
    auto* stats = UnitHelper::GetMyUnit(Client())->GetComponent<GameStatsComponent>();
    ASSERT_NE(stats, nullptr);
    Tap().GetComponent<WrapFeatureComponent>()->active = true;
    UIMainViewComponent& view = MainView();
    // The rows must stay in this order: the finished flag is set along the way and never cleared,
    // so both unfinished cases come first. The image shows until the first speed-up has finished;
    // after that the text takes over, but only while the timer runs.
    const struct {
        bool timer, finished, tip, image;
    } cases[] = {{true, false, false, true}, {false, false, false, true}, {true, true, true, false}, {false, true, false, false}};
    for (const auto& c : cases) {
        if (c.finished) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasFinishSpeedUp);
        if (c.timer) IdleTapComponentSystem::StartTimer(Tap());
        else IdleTapComponentSystem::StopTipTimer(Tap()); // the tip-start event refreshes the screen
        // Called explicitly as well, so that the rows that stop the timer are refreshed too.
        UIMainSystem::RefreshTapTip(*Main());
        EXPECT_EQ(Shown(view.E_TapTipText()), c.tip) << c.timer << c.finished;
        EXPECT_EQ(Shown(view.E_TapTipShadowText()), c.tip) << c.timer << c.finished;
        EXPECT_EQ(Shown(view.E_TapImageTextImage()), c.image) << c.timer << c.finished;
    }
}

TEST_F(MainScreenTest, TheTurntableButtonShowsWhileUnlockedAndSpinsRemain) {
    auto* turntable = Current().GetComponent<TurntableComponent>();
    if (turntable == nullptr) turntable = Current().AddComponent<TurntableComponent>();
    // Read from the table so that the limit follows the data: one spin below it the button still
    // shows, at the limit it is gone.
    const int32_t most = ItemHelper::LoadedTables().TbTurntableConfig.DailyMaxTimes;
    const struct {
        bool unlocked;
        int32_t spins;
        bool shown;
    } cases[] = {{false, 0, false}, {true, 0, true}, {true, most - 1, true}, {true, most, false}, {false, most, false}};
    // Both conditions have to hold, and the rows cover a locked turntable with spins left as well
    // as an unlocked one without.
    for (const auto& c : cases) {
        turntable->hasUnlock = c.unlocked;
        turntable->dailyTimes = c.spins;
        UIMainSystem::RefreshTurntableBtn(*Main());
        EXPECT_EQ(MainView().SlewingBtn()->uiTransform->ActiveSelf(), c.shown) << c.unlocked << " " << c.spins;
    }
}

// Checks the widgets whose own conditions are not met in a fresh game; the refresh of the main
// screen must not turn their nodes on.
TEST_F(MainScreenTest, TheForeignWidgetsKeepTheirNodesHidden) {
    UIMainSystem::Refresh(*Main());
    UIMainViewComponent& view = MainView();
    EXPECT_FALSE(view.SideBarAdDoubleMoney()->uiTransform->ActiveSelf());
    EXPECT_FALSE(view.SideBarAdAutoTap()->uiTransform->ActiveSelf());
    EXPECT_FALSE(view.NoAdBtn()->uiTransform->ActiveSelf());
    EXPECT_FALSE(view.SelectStageBtn()->uiTransform->ActiveSelf());
    // The quest bar is the quests' own: the guides are off, so the quests are open and it shows.
    ASSERT_NE(QuestHelper::GetCurQuest(Current()), nullptr);
    EXPECT_TRUE(view.QuestBar()->uiTransform->ActiveSelf());
    // A second show only refreshes: the same widgets.
    ESSideBarAd* boost = view.SideBarAdDoubleMoney();
    Show<UIMain>();
    EXPECT_EQ(MainView().SideBarAdDoubleMoney(), boost);
}

// Records the order in which the nodes are switched off, since the order of the refresh calls
// cannot be seen from the final state alone.
TEST_F(MainScreenTest, TheFirstShowAndTheRefreshDriveTheForeignWidgetsInTheirOrder) {
    // Both boosts of the shipped table.
    auto* boosts = Current().GetComponent<SideBarAdComponent>();
    if (boosts == nullptr) boosts = Current().AddComponent<SideBarAdComponent>();
    ASSERT_NE(SideBarAdComponentSystem::GetChild(*boosts, ESideBarAdType::DoubleIncome), nullptr);
    ASSERT_NE(SideBarAdComponentSystem::GetChild(*boosts, ESideBarAdType::AutoTap), nullptr);
    UIMainViewComponent& view = MainView();
    // The quest bar is in the list although no entry is expected for it: any switch of its node
    // would appear in the log and break the comparison.
    Platform::Node* nodes[] = {view.ESSideBarAdDoubleMoney(), view.ESSideBarAdAutoTap(), view.ESNoAdBtn(),
                               view.ESSlewingBtn(), view.ESSelectStageBtn(), view.ESQuestBar(),
                               view.ESGarageBtn()->GetComponent<ESGarageBtnViewComponent>()->uiTransform.Get()};
    auto log = std::make_shared<std::vector<std::string>>();
    for (Platform::Node* node : nodes) ASSERT_NE(node, nullptr);
    // A node that is already off would write nothing when hidden, so all are switched on first.
    // The log is cleared afterwards to drop the entries that this causes.
    auto switchAllOn = [&] {
        for (Platform::Node* node : nodes) node->SetActive(true);
        log->clear();
    };
    for (Platform::Node* node : nodes) node->AddComponent<NodeSwitches>()->log = log;

    switchAllOn();
    UIMainSystem::Refresh(*Main());
    // Compares the complete list, so a missing, repeated or reordered switch fails alike.
    EXPECT_EQ(*log, (std::vector<std::string>{"-ES_SideBarAdDoubleMoney", "-ES_SideBarAdAutoTap", "-ES_SlewingBtn", "-ES_NoAdBtn",
                                              "-ES_GarageBtn", "-ES_SelectStageBtn"}));

    // The first show: the race button and the boosts only bind their models; the quest bar stays
    // (it has a quest), then the refresh hides the rest in its order, the race button last (its
    // gate is closed).
    switchAllOn();
    Main()->isLoad = false;
    KivTask<> shown = UIMainSystem::ShowWindowAsync(Ref<UIMain>(*Main()), nullptr);
    game.RunFrames(1);
    // The show has to complete within one frame, so the log holds its full effect when it is
    // compared below.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(Main()->isLoad);
    // The boosts' show only binds their entries; the refresh hides them, their gates being closed.
    EXPECT_EQ(*log, (std::vector<std::string>{"-ES_SideBarAdDoubleMoney", "-ES_SideBarAdAutoTap", "-ES_SlewingBtn",
                                              "-ES_NoAdBtn", "-ES_GarageBtn", "-ES_SelectStageBtn"}));
}

TEST_F(MainScreenTest, TheIncomeCounterRollsToTheIncomeInHalfASecond) {
    IdleInComeComponentView& label = *InCome().GetComponent<IdleInComeComponentView>();
    ESIncomeSecond& counter = *label.esIncomeSecond;
    Platform::TextLabel* text = ESIncomeSecondSystem::View(counter)->E_IncomeTextText();
    ASSERT_NE(text, nullptr);
    const double income = NumericHelper::GetPerSecondIncome(Current());
    ASSERT_GT(income, 0);
    // The roll lasts half a second, which is 30 frames; one more makes sure that it has ended, so
    // the value can be compared exactly.
    game.RunFrames(31);
    EXPECT_EQ(counter.preMoney, income);
    EXPECT_EQ(text->Text(), NumberUnitConversion::ToUnit(income, 1000, 3) + "/s");
    // A roll restarts from the previous target.
    counter.preMoney = income * 3;
    // Started without waiting for it, so that the test can look at the roll while it is under way.
    ESIncomeSecondSystem::DoCounter(counter).Coroutine();
    game.RunFrames(1);
    // After one frame of rolling down from three times the income, the shown value is still above
    // the target and no higher than the start.
    EXPECT_GT(counter.shown, income);
    EXPECT_LE(counter.shown, income * 3);
}

// The first half goes through the button choice case by case; the second calls the two handlers
// directly and checks what they change and record.
TEST_F(MainScreenTest, TheLevelUpControlShowsOneButtonForTheCaseAndReportsPaidLevelUps) {
    ESincomeUpgrade* widget = Make<ESincomeUpgrade>();
    ASSERT_NE(widget, nullptr);
    ESincomeUpgradeSystem::RegisterUIEvent(*widget);
    ESincomeUpgradeViewComponent& view = *ESincomeUpgradeSystem::View(*widget);
    IdleInComeComponent& income = InCome();
    auto* adGate = income.GetComponent<WrapFeatureComponent>();
    ASSERT_NE(adGate, nullptr);
    const double cost = IdleInComeComponentSystem::GetLevelUpCost(income).doubleValue;
    // Without a credit the control is gray and locked, however much money there is. With one,
    // enough money gives the money button; too little gives the advert button, but only if adverts
    // are not removed and the gate is open, otherwise the gray one.
    const struct {
        bool credit, rich, adverts, gate;
        bool money, ad, gray, locked;
    } cases[] = {
        {false, true, true, true, false, false, true, true},
        {true, true, true, true, true, false, false, false},
        {true, false, true, true, false, true, false, false},
        {true, false, false, true, false, false, true, false},
        {true, false, true, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        income.levelUpCount = c.credit ? 1 : 0;
        const double money = NumericHelper::GetMoney(Client());
        const double wanted = c.rich ? cost + 10 : 0;
        // Moves the balance by the difference: with a cost of 100 and 40 in hand, a rich case
        // wants 110 and adds 70. In the poor cases whatever is left is then spent, so that they
        // start from zero.
        NumericHelper::AddCurrency(Client(), {CurrencyType::Money, wanted - money, 0});
        if (!c.rich) NumericHelper::CostCurrency(Client(), {CurrencyType::Money, NumericHelper::GetMoney(Client()), 0});
        // `adverts`: not removed. None is ready in any case: the buttons do not ask for one.
        Platform::Adverts::Instance().SetAvailable(false);
        AdComponent::Instance->isRemoveAll = !c.adverts;
        adGate->active = c.gate;
        ESincomeUpgradeSystem::Refresh(*widget);
        // A missing view or an empty node handle counts as hidden, so a button that was never
        // built passes only where none is expected.
        const auto shown = [](UIViewComponent* v) { return v != nullptr && v->uiTransform && v->uiTransform->ActiveSelf(); };
        EXPECT_EQ(shown(ESMoneyBtnSystem::View(*view.ESMoneyBtn())), c.money) << c.credit << c.rich << c.adverts << c.gate;
        EXPECT_EQ(shown(ESAdGetBtnSystem::View(*view.ESAdGetBtn())), c.ad) << c.credit << c.rich << c.adverts << c.gate;
        EXPECT_EQ(shown(ESMoneyGrayBtnSystem::View(*view.ESMoneyGrayBtn())), c.gray) << c.credit << c.rich << c.adverts << c.gate;
        EXPECT_EQ(Shown(view.EG_LockedGray()), c.locked) << c.credit << c.rich << c.adverts << c.gate;
    }
    // Counts the events whose name ends with the given one, so a prefix does not matter. The
    // length is tested first because the subtraction is unsigned and would wrap around for a
    // shorter name.
    const auto recorded = [](const std::string& name) {
        size_t n = 0;
        for (const auto& e : Platform::Analytics::Instance().Events())
            if (e.name.size() >= name.size() && e.name.compare(e.name.size() - name.size(), name.size(), name) == 0) ++n;
        return n;
    };
    const auto& events = ItemHelper::LoadedTables().TbDesignEventConfig;
    // Refused: no credit.
    income.levelUpCount = 0;
    // Compared as before and after, so events recorded earlier in the test do not disturb the
    // check that a refusal adds none.
    const size_t before = recorded(events.IncomeUpgrade);
    ESincomeUpgradeSystem::OnMoney(*widget);
    EXPECT_EQ(recorded(events.IncomeUpgrade), before);
    // The advert pays out: the level rises and the advert's event is recorded.
    income.levelUpCount = 1;
    const int32_t level = IdleInComeComponentSystem::GetCurrentLevel(income);
    Platform::Adverts::Instance().SetAvailable(true);
    // The outcome has to be scripted before the handler asks for the advert; the three frames
    // after it leave time for the reward to arrive.
    Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Watched);
    ESincomeUpgradeSystem::OnAd(*widget);
    game.RunFrames(3);
    EXPECT_EQ(IdleInComeComponentSystem::GetCurrentLevel(income), level + 1);
    EXPECT_EQ(recorded(events.IncomeUpgradeAd), 1u);
}

} // namespace

namespace {

// Opens the gate through the workshop's own activation and never refreshes the screen itself, so
// the button can only appear if the gate's event reaches the main screen.
TEST_F(MainScreenTest, TheWorkshopButtonShowsOnceTheWorkshopGateOpens) {
    ESGarageBtn* button = MainView().ESGarageBtn();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ESGarageSpotBtnSystem::View(*button)->uiTransform);
    Platform::Node& root = *ESGarageSpotBtnSystem::View(*button)->uiTransform;
    WorkShopComponent& shops = *WorkShopComponentSystem::Of(Current());
    // The starting state matters here: with a gate that was already open, the check after the
    // activation would prove nothing.
    ASSERT_FALSE(WorkShopComponentSystem::IsActivate(shops));
    EXPECT_FALSE(root.ActiveSelf()) << "hidden while the workshop is closed";

    // The argument is the first parameter of the gate's own table row, so the test follows the
    // shipped unlock condition instead of repeating its value.
    ASSERT_TRUE(WorkShopComponentSystem::Activate(shops, shops.GetComponent<WrapFeatureComponent>()->DocData().Params.front()));
    game.RunFrames(2);
    EXPECT_TRUE(root.ActiveSelf()) << "the gate's event refreshes the main screen";
}

} // namespace
