// The reward buttons that pay with an advert, played at the terminal on the whole game, in one
// table: the advert face shows, a skipped advert pays nothing, a watched one pays once (its
// analytics event after the grant), and a ticket pays at once without an advert.
#include "app/Boot.h"
#include "core/ClientSceneManagerComponent.h"
#include "cars/GarageSpot.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/window/UIGarage.h"
#include "merge/MergeDrawItemComponent.h"
#include "ui/window/UIComponent.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/CurrentScenesComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "world/OfflineRevenueComponent.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

const std::string Board = "UI_Merge/Panel/EG_MergeGridGroup/";
const std::string GreyDrawButton = "UI_Merge/Panel/EG_Down/ES_ForgingBtn/ES_MoneyGrayBtn/E_MoneyGrayButton";

MergeGridComponent& MyBoard() { return *MergeGridComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1)); }

int UnlockedCells() {
    int n = 0;
    for (const auto& [id, grid] : MyBoard().childDict) n += GridSystem::IsUnlock(*grid) ? 1 : 0;
    return n;
}

// The level-up reward is drawn into the three cells the merge left empty: claimed once, the six
// open cells are full.
int LevelUpRewardsClaimed() {
    int parts = 0;
    for (const auto& [id, grid] : MyBoard().childDict) parts += grid->item ? 1 : 0;
    return parts >= 6 ? 1 : 0;
}

IdleInComeComponent& Income() {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
    return *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(*current));
}

int IncomeLevel() { return IdleInComeComponentSystem::GetCurrentLevel(Income()); }

// The income upgrade's advert face opens with its feature: the gate is opened here at once.
void OpenIncomeAdvert() {
    auto* gate = Income().GetComponent<WrapFeatureComponent>();
    if (gate == nullptr) gate = Income().AddComponent<WrapFeatureComponent>(int32_t{0});
    gate->active = true;
}

int PartsOnBoard() {
    int parts = 0;
    for (const auto& [id, grid] : MyBoard().childDict) parts += grid->item ? 1 : 0;
    return parts;
}

// The draw's advert face opens with its feature: the gate is opened here at once.
void OpenDrawAdvert() {
    auto* draw = MyBoard().GetComponent<MergeDrawItemComponent>();
    if (draw != nullptr && draw->wrapAdFeatureComponent) draw->wrapAdFeatureComponent->active = true;
}

GarageSpot& SpotThree() {
    Unit* player = UnitHelper::GetMyUnit(*ClientSceneManagerComponentSystem::Get(1));
    return *GarageSpotComponentSystem::Get(*player->GetComponent<GarageSpotComponent>(), 3);
}

int SpotThreeUnlocked() { return GarageSpotSystem::IsUnlock(SpotThree()) ? 1 : 0; }

// The third garage spot, priced in an advert, within reach; the garage open on it.
void OpenGarage() {
    SpotThree().reachLevelConditon = true;
    EntityScene& client = *ClientSceneManagerComponentSystem::Get(1);
    UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(*client.GetComponent<UIComponent>())).Coroutine();
}

// The offline reward waits until it is claimed.
int OfflineRewardClaimed() {
    const OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current();
    return offline != nullptr && offline->cacheRewardValue == 0 ? 1 : 0;
}

struct Caller {
    const char* name;
    std::vector<std::string> setup; // terminal lines up to the screen with the advert button
    std::string button;             // what "press" takes
    std::string face;               // the button's line on the screen, in part
    std::function<int()> paid;      // grows by one grant
    std::string analytics;          // the event's name after the short name, or "" for none
    std::function<void()> prepare = nullptr; // before the setup lines
    std::string word = "Watch";                // the advert face's word in `face`
    bool away = false;                         // the game was closed for ten minutes first
};

// A full board: the draw's grey face opens the lack-of-grid window.
std::vector<std::string> FullBoard() {
    std::vector<std::string> lines = {"wait 1"};
    for (int i = 0; i < 6; ++i) lines.push_back("CreateItem 1001");
    lines.push_back("wait 0.5");
    return lines;
}

std::vector<Caller> Callers() {
    std::vector<std::string> lack = FullBoard();
    lack.insert(lack.end(), {"press " + GreyDrawButton, "wait 1"});
    std::vector<std::string> newLevel = {"wait 1", "MergeLevelUpGrade", "MergeLevelUpGrade"};
    for (int i = 0; i < 4; ++i) newLevel.push_back("CreateItem 1001");
    newLevel.insert(newLevel.end(), {"wait 0.5", "drag " + Board + "ES_MergeGrid1/EG_Drop/ES_Item " + Board + "ES_MergeGrid2/EG_Drop",
                                     "wait 1", "press UI_Main/Panel/EG_NewPartBar/ES_NewPartBtn/E_Button", "wait 1"});
    return {
        {"lack-of-grid window", lack, "UI_LackOfGrid/Panel/ES_AdGetBtn/E_AdGetButton", ") Watch", &UnlockedCells,
         "unlock_merge_grid_ad"},
        {"locked cell", FullBoard(), Board + "ES_MergeGrid7/EG_NotUnlockGrid/ES_AdGetBtn/E_AdGetButton", ") locked cell: unlock Watch",
         &UnlockedCells, "unlock_merge_grid_ad"},
        {"merge level-up window", newLevel, "UI_MergeNewLevel/Panel/EG_DownArea/ES_AdGetBtn/E_AdGetButton", ") Watch",
         &LevelUpRewardsClaimed,
         "merge_new_level_reward_ad"},
        // The first draw costs nothing; the second is priced, and without money its face is the advert.
        {"draw button", {"wait 1", "SetMoney 0", "wait 0.5", "press draw a part", "wait 1"}, "draw a part", ") draw a part: Watch",
         &PartsOnBoard, "draw_item_ad", &OpenDrawAdvert},
        // The garage's cards share their paths: the face's number is pressed.
        {"garage spot", {"wait 1"}, "", ") Watch", &SpotThreeUnlocked, "unlock_garage_spot_ad", &OpenGarage},
        {"offline-revenue notice", {"wait 0.5"}, "UI_OfflineRevenue/Panel/Btn/ES_AdGetBtn/E_AdGetButton", ") Watch", &OfflineRewardClaimed,
         "", nullptr, "Watch", true},
        {"income upgrade", {"wait 1", "SetMoney 0", "wait 0.5"}, "raise income", ") raise income: Watch", &IncomeLevel,
         "income_upgrade_ad", &OpenIncomeAdvert},
    };
}

class AdvertCallersTest : public ::testing::Test {
protected:
    // A new game at the terminal, with the test advert a front end plays.
    void Start() {
        session = std::make_unique<TestSupport::TerminalGame>();
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        auto makeFront = session->game.beforeBoot;
        session->game.beforeBoot = [this, makeFront](Platform::Host& host) {
            makeFront(host);
            advert = Vorlane::SetUpAdverts(host, Vorlane::BootOptions{}, true);
        };
        ASSERT_TRUE(session->Start());
    }
    // Opens the offline reward, quits and comes back ten minutes later.
    void GoAway() {
        OfflineRevenueComponentSystem::Activate(*OfflineRevenueComponentSystem::Current(), 3);
        TerminalFrontEnd::RunOptions first;
        first.script = {"quit"};
        first.realTime = false;
        std::atomic<bool> stop{false};
        ASSERT_EQ(session->front->Run(first, stop), 0);
        Platform::Clock::Advance(10 * 60 * 1000);
        session->front.reset();
        advert.reset();
        session->game.Shutdown();
        ASSERT_TRUE(session->Start());
    }
    void TearDown() override { Stop(); }
    void Stop() {
        if (!session) return;
        session->front.reset();
        advert.reset();
        session->game.Shutdown();
        session.reset();
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
    }
    std::string Do(const std::string& line) {
        const TerminalFrontEnd::Result result = session->front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why;
        return session->front->Screen();
    }
    static size_t Tracked(const std::string& suffix) {
        size_t n = 0;
        for (const auto& e : Platform::Analytics::Instance().Events()) n += e.name.ends_with("_" + suffix) ? 1 : 0;
        return n;
    }

    std::unique_ptr<TestSupport::TerminalGame> session;
    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(AdvertCallersTest, EachButtonPaysOnceForAWatchedAdvertOrATicketAndNothingForASkip) {
    enum class Way { Skip, Watch, Ticket };
    for (const Caller& caller : Callers()) {
        for (Way way : {Way::Skip, Way::Watch, Way::Ticket}) {
            SCOPED_TRACE(std::string(caller.name) + (way == Way::Skip ? ", skipped" : way == Way::Watch ? ", watched" : ", ticket"));
            Start();
            // The ticket is saved with the game: it is there when the notice opens.
            if (way == Way::Ticket) Do("SetAd 1");
            if (caller.away) GoAway();
            if (caller.prepare) caller.prepare();
            for (const std::string& line : caller.setup) Do(line);
            const std::string screen = session->front->Screen();
            // With a ticket held the face shows the ticket it costs instead of the advert mark.
            std::string face = caller.face;
            if (way == Way::Ticket) face.replace(face.find(caller.word), caller.word.size(), "Tickets -1");
            ASSERT_NE(screen.find(face), std::string::npos) << "the advert face\n" << screen;
            const int before = caller.paid();
            // The analytics event, when it comes, comes after the grant.
            int paidAtEvent = -1;
            Platform::Analytics::Instance().SetListener([&](const Platform::Analytics::Event& e) {
                if (!caller.analytics.empty() && e.name.ends_with("_" + caller.analytics)) paidAtEvent = caller.paid();
            });
            std::string button = caller.button;
            if (button.empty()) {
                const size_t at = screen.find(face);
                const size_t start = screen.rfind('\n', at) + 1;
                button = screen.substr(start, screen.find(')', start) - start);
                button = button.substr(button.find_first_not_of(' '));
            }
            std::string after = Do("press " + button);
            if (way == Way::Ticket) {
                EXPECT_EQ(after.find("advert playing"), std::string::npos) << "no advert for a ticket\n" << after;
                EXPECT_NE(after.find(", tickets 0, chase -\n"), std::string::npos) << after;
            } else {
                ASSERT_NE(after.find("advert playing (3 s)"), std::string::npos) << after;
                EXPECT_EQ(caller.paid(), before) << "nothing before the advert ends";
                after = Do(way == Way::Skip ? "Close" : "wait 3");
            }
            Do("wait 1");
            const int grants = way == Way::Skip ? 0 : 1;
            EXPECT_EQ(caller.paid(), before + grants) << after;
            if (!caller.analytics.empty()) {
                EXPECT_EQ(Tracked(caller.analytics), static_cast<size_t>(grants));
                if (grants > 0) {
                    EXPECT_EQ(paidAtEvent, before + 1) << "the event after the grant";
                }
            }
            Stop();
        }
    }
}

} // namespace
