// The chase's speed-up button: when a tap uses a prop, what the button shows, and the advert that
// pays one prop.
#include "../EscapeTestSupport.h"

#include "ads/AdComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "escape/view/ESEscapeSpeedUpBtn.h"
#include "escape/PlayerController.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Node.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "tables/Tables.h"

#include <algorithm>

using namespace Quarvel;
using namespace EscapeTest;

namespace {

// "x2"; written without "x" + text, on which g++ 12 warns falsely.
std::string Num(int32_t n) {
    std::string text = std::to_string(n);
    text.insert(text.begin(), 'x');
    return text;
}

// Tests the speed-up button against a real bag, a level and a chase car that is built by hand. The
// tests set the number of props, the race state and the remaining boost, then tap or ask for an
// advert and compare the bag with the state the button last refreshed into. Show has to come first
// in tests that use a level, since it hands the level to the button.
class ESEscapeSpeedUpBtnTest : public EscapeFixture {
protected:
    void SetUp() override {
        // Adverts and analytics are shared by the whole process and outlive the game, so they are
        // cleared before and after a test. Otherwise a scripted outcome or a recorded event would
        // reach the next one.
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        EscapeFixture::SetUp();
        button = Current().AddChild<ESEscapeSpeedUpBtn>();
        view = Car().AddComponent<UnitEscapeView>();
        // Needs the view just added, because it stores the new car in it.
        PutCar();
    }
    void TearDown() override {
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
    }
    const Tables& T() { return ItemHelper::LoadedTables(); }
    int32_t PropId() { return T().TbItemConfig.SpeedUpItemId; }
    const DocProp& Prop() { return T().TbProp.Get(PropId()); }
    int32_t Count() { return BagHelper::GetPropCount(Current(), PropId()); }
    // Brings the bag to exactly n props by adding the difference or by using up the surplus one at
    // a time. Using props leaves the level started and may leave a boost running, so callers set
    // those two values afterwards.
    void SetCount(int32_t n) {
        const int32_t have = Count();
        if (n > have) BagHelper::Add(Current(), PropId(), n - have);
        // From three props to one, i takes the values 1 and 2, which makes two uses. A running
        // boost refuses the next prop, so it is cleared before each use.
        for (int32_t i = n; i < have; ++i) {
            view->car->speedUpResetTime = 0;
            Level(1).isStart = true;
            ASSERT_TRUE(BagHelper::Use(Current(), PropId(), Car()));
        }
    }
    void Show() {
        KivTask<> shown = ESEscapeSpeedUpBtnSystem::ShowWindowAsync(*button, &Level(1));
        // No frame has run since the call, so the button must bind without waiting.
        ASSERT_TRUE(shown.IsCompleted());
    }
    int Tracked() {
        const auto& events = Platform::Analytics::Instance().Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Platform::Analytics::Event& e) {
            // Matches the end of the name only, so the count does not depend on what the event
            // puts before the item part.
            return e.name.ends_with("_" + T().TbDesignEventConfig.GetSpeedUpItem);
        }));
    }
    void DeliverAdverts() {
        // Each advert step is followed by a frame in which waiting code can go on. The limit of 20
        // ends the loop even if an advert stays pending.
        for (int step = 0; step < 20 && Platform::Adverts::Instance().Pending() > 0; ++step) {
            Platform::Adverts::Instance().Step();
            game.RunFrames(1);
        }
        game.RunFrames(3);
    }

    ESEscapeSpeedUpBtn* button = nullptr;
    // The chase car is an engine behaviour on a node of its own.
    void PutCar() {
        // The fixture owns the node and the view merely points at the car on it. A second call
        // destroys the earlier car when the new node is assigned.
        carNode = Platform::Node::CreateDetached("ChaseCar");
        view->car = carNode->AddComponent<PlayerController>();
    }
    UnitEscapeView* view = nullptr;
    std::unique_ptr<Platform::Node> carNode;
};

TEST_F(ESEscapeSpeedUpBtnTest, ATapUsesAPropOnlyWhileTheRunIsOnAndNoBoostRuns) {
    // Half the full duration, so a running boost should fill the button to 0.5.
    const float running = Prop().Duration / 2;
    const struct {
        bool started;
        int32_t items;
        float boost; // the car's speedUpResetTime before the tap
        int32_t itemsAfter;
        bool button, adGet;
        float fill;
    } cases[] = {
        // Not started: nothing is used, whatever the bag holds.
        {false, 0, 0, 0, false, true, 0},
        {false, 2, 0, 2, true, false, 0},
        {false, 0, running, 0, false, false, 0.5f},
        {false, 2, running, 2, true, false, 0.5f},
        // Started: one prop starts the boost; a running boost refuses the tap and keeps both props.
        {true, 0, 0, 0, false, true, 0},
        {true, 2, 0, 1, true, false, 1.0f},
        {true, 0, running, 0, false, false, 0.5f},
        {true, 2, running, 2, true, false, 0.5f},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.started ? "started" : "not started") + ", " + std::to_string(c.items) + " items, " +
                     (c.boost > 0 ? "boost running" : "no boost"));
        // The count comes first because changing it can alter the race state and the boost, which
        // the next two lines then set for the case.
        SetCount(c.items);
        Level(1).isStart = c.started;
        view->car->speedUpResetTime = c.boost;
        ESEscapeSpeedUpBtnSystem::UseSpeedUp(*button);
        EXPECT_EQ(Count(), c.itemsAfter);
        ESEscapeSpeedUpBtnSystem::Refresh(*button);
        // The use button follows the props left, whether or not a boost runs. The advert button
        // needs an empty bag and no boost, so with no props and a running boost neither is shown.
        const ESEscapeSpeedUpBtnState& shown = button->shown;
        EXPECT_EQ(shown.num, Num(c.itemsAfter));
        EXPECT_EQ(shown.value, "Boost +50%");
        EXPECT_TRUE(shown.hasCar);
        EXPECT_EQ(shown.button, c.button);
        EXPECT_EQ(shown.adGet, c.adGet);
        // No frame passes between tap and refresh, so a boost just started still shows its full
        // 1.0.
        EXPECT_FLOAT_EQ(shown.fill, c.fill);
    }
}

TEST_F(ESEscapeSpeedUpBtnTest, WithoutALevelOrACarTheButtonHoldsBack) {
    ESEscapeSpeedUpBtnSystem::Refresh(*button);
    EXPECT_EQ(button->shown, ESEscapeSpeedUpBtnState{}) << "no level yet";
    SetCount(2);
    // The context here is the car and not a level; the button must leave its data empty instead of
    // taking it.
    KivTask<> other = ESEscapeSpeedUpBtnSystem::ShowWindowAsync(*button, &Car());
    EXPECT_FALSE(button->data) << "a context of another type";
    Show();
    // Taking the view away leaves the button without a car. The number still appears because it
    // comes from the bag, but both buttons are off even though two props are there.
    Car().RemoveComponent<UnitEscapeView>();
    ESEscapeSpeedUpBtnSystem::Refresh(*button);
    EXPECT_EQ(button->shown.num, "x2");
    EXPECT_FALSE(button->shown.hasCar);
    EXPECT_FALSE(button->shown.button);
    EXPECT_FALSE(button->shown.adGet);
}

TEST_F(ESEscapeSpeedUpBtnTest, AWatchedAdvertPaysOnePropAndTracksIt) {
    // Only a watched advert or removed adverts pay the prop and record the event. A failed,
    // skipped or unavailable advert does neither.
    const struct {
        const char* name;
        void (*prepare)();
        int32_t items;
        int tracked;
    } cases[] = {
        {"watched", [] { Platform::Adverts::Instance().SetAvailable(true); }, 1, 1},
        {"failed",
         [] {
             Platform::Adverts::Instance().SetAvailable(true);
             Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Failed);
         },
         0, 0},
        {"skipped",
         [] {
             Platform::Adverts::Instance().SetAvailable(true);
             Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Skipped);
         },
         0, 0},
        {"none ready", [] { Platform::Adverts::Instance().SetAvailable(false); }, 0, 0},
        {"adverts removed", [] { AdComponentSystem::RemoveAllAds(*AdComponent::Instance); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new game, so the button, view and car below are created again and the
        // pointers from the game before are not used.
        ASSERT_TRUE(Restart());
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        button = Current().AddChild<ESEscapeSpeedUpBtn>();
        view = Car().AddComponent<UnitEscapeView>();
        PutCar();
        SetCount(0);
        Level(1).isStart = false;
        Show();
        // Runs after the reset, which would otherwise discard the scripted outcome, and after the
        // restart, so that the advert component it uses belongs to the current game.
        c.prepare();
        ESEscapeSpeedUpBtnSystem::OnAdGet(*button);
        DeliverAdverts();
        EXPECT_EQ(Count(), c.items);
        EXPECT_EQ(Tracked(), c.tracked);
        EXPECT_EQ(button->shown.num, Num(c.items)) << "refreshed on success";
        EXPECT_EQ(button->shown.button, c.items > 0);
    }
}

} // namespace
