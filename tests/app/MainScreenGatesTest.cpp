// The booted game's feature gates: every gate of the sweep has its owner, the sweep runs at start-up
// and after each change of the car's parts, and each main-screen button of the later features
// shows once its gate opens (and not before).
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "support/HeadlessGame.h"

#include "ads/FlyingObjectComponent.h"
#include "ads/view/FlyingObjectView.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/SaveIOComponent.h"
#include "core/StartupMilestones.h"
#include "core/TypeRegistry.h"
#include "platform/Adverts.h"
#include "platform/Node.h"
#include "ui/window/UIComponent.h"
#include "guides/window/UIRate.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

using namespace Quarvel;
using TestSupport::HeadlessGame;

namespace GatesTest {

// What the sweeps offered the gates, with how many start-up milestones had been reached then.
struct Offer {
    int gate;
    size_t milestones;
};
inline std::vector<Offer>& Offers() {
    static std::vector<Offer> offers;
    return offers;
}

// Registered after the game's own owner of its gate, so it sees the sweep reach that gate.
template <int G>
class RecordingOwner final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep&, int32_t) override { Offers().push_back({G, StartupMilestones::All().size()}); }
};

template <int... G>
void RegisterRecorders(TypeRegistry& r, std::integer_sequence<int, G...>) {
    (r.Attribute<FeatureGateOwnerAttribute, RecordingOwner<G + 1>>(static_cast<FeatureGate>(G + 1)), ...);
}
void RegisterAllRecorders(TypeRegistry& r) { RegisterRecorders(r, std::make_integer_sequence<int, FeatureGateCount>{}); }

} // namespace GatesTest

namespace {

EntityScene& GameClient() { return *ClientSceneManagerComponentSystem::Get(1); }

// The gates of the sweep that have a registered owner.
std::set<int32_t> OwnedGates() {
    std::set<int32_t> gates;
    for (const ClassInfo* info : EntityEventSystem::Require().GetTypes<FeatureGateOwnerAttribute>())
        info->ForEachAttribute<FeatureGateOwnerAttribute>(
            [&](const FeatureGateOwnerAttribute& attribute) { gates.insert(static_cast<int32_t>(attribute.Gate)); });
    return gates;
}

// Offers `value` to the owners of one gate only, as the sweep would.
void OpenGate(FeatureGate gate, int32_t value) {
    FeatureSweep sweep{GameClient(), UnitHelper::GetMyUnit(GameClient()), value, value};
    for (const ClassInfo* info : EntityEventSystem::Require().GetTypes<FeatureGateOwnerAttribute>())
        info->ForEachAttribute<FeatureGateOwnerAttribute>([&](const FeatureGateOwnerAttribute& attribute) {
            if (attribute.Gate != gate) return;
            std::unique_ptr<IFeatureGateOwner> owner = info->CreateAs<IFeatureGateOwner>();
            ASSERT_TRUE(owner) << info->FullName;
            owner->Check(sweep, value);
        });
}

Platform::Node* MainNode(const std::string& path) {
    UIMain* main = UIMainSystem::Find(GameClient());
    UIMainViewComponent* view = main == nullptr ? nullptr : main->View();
    return view == nullptr || !view->uiTransform ? nullptr : view->uiTransform->Find(path);
}

bool Shown(const std::string& path) {
    Platform::Node* node = MainNode(path);
    return node != nullptr && node->ActiveSelf();
}

// Each start-up offers the progress to all sixteen gates once, in their order, after the world is
// shown and before the loading window closes; a restart sweeps again.
TEST(FeatureGatesTest, EveryStartUpSweepsEveryGateOnceInOrder) {
    GatesTest::Offers().clear();
    HeadlessGame game;
    game.extraRegistrations.push_back(&GatesTest::RegisterAllRecorders);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "restart");
        GatesTest::Offers().clear();
        ASSERT_TRUE(start == 0 ? game.Boot() : game.Restart());
        ASSERT_TRUE(game.RunUntilStarted());
        const auto& offers = GatesTest::Offers();
        ASSERT_EQ(offers.size(), static_cast<size_t>(FeatureGateCount));
        for (int g = 0; g < FeatureGateCount; ++g) EXPECT_EQ(offers[static_cast<size_t>(g)].gate, g + 1);
        const int worldShown = game.MilestoneIndex("world shown");
        const int loadingClosed = game.MilestoneIndex("window closed: UI_Loading");
        ASSERT_GE(worldShown, 0);
        EXPECT_GT(offers.front().milestones, static_cast<size_t>(worldShown));
        EXPECT_LE(offers.back().milestones, static_cast<size_t>(loadingClosed));
    }
    GatesTest::Offers().clear();
}

TEST(FeatureGatesTest, EveryGateOfTheSweepHasAnOwner) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.RunUntilStarted());
    std::set<int32_t> all;
    for (int32_t gate = 1; gate <= FeatureGateCount; ++gate) all.insert(gate);
    EXPECT_EQ(OwnedGates(), all);
}

bool RatingPromptShown() {
    const auto* windows = GameClient().GetComponent<UIComponent>();
    return windows != nullptr && UIComponentSystem::IsWindowInVisible(*windows, &UIRate::StaticType());
}

// A gift flies once the gate's spawn wait is over.
bool AGiftFlies() {
    FlyingObjectComponent* gifts = FlyingObjectComponentSystem::Of(GameClient());
    if (gifts == nullptr) return false;
    for (const auto& [type, gift] : gifts->childDict) {
        const FlyingObjectView* view = gift ? gift->GetComponent<FlyingObjectView>() : nullptr;
        if (view != nullptr && view->templateObjTransform && view->templateObjTransform->ActiveInHierarchy()) return true;
    }
    return false;
}

// Each kind of gift has flown at least once (its view is made on its first flight).
bool EveryGiftHasFlown() {
    FlyingObjectComponent* gifts = FlyingObjectComponentSystem::Of(GameClient());
    if (gifts == nullptr || gifts->childDict.empty()) return false;
    for (const auto& [type, gift] : gifts->childDict)
        if (!gift || gift->GetComponent<FlyingObjectView>() == nullptr) return false;
    return true;
}

struct GateCase {
    const char* name;
    FeatureGate gate;
    int32_t value;    // the equipment level offered
    int seconds;      // played after the gate is offered
    std::function<bool()> shown;
};

TEST(FeatureGatesTest, EachMainScreenButtonShowsOnceItsGateOpens) {
    const std::vector<GateCase> cases = {
        {"race (the chapter map's gate)", FeatureGate::Chapter, 99, 1, [] { return Shown("Panel/ES_SelectStageBtn"); }},
        {"store", FeatureGate::InGameStore, 99, 1, [] { return Shown("Panel/EG_RightBar/ES_NoAdBtn"); }},
        {"turntable", FeatureGate::Turntable, 99, 1, [] { return Shown("Panel/EG_RightBar/ES_SlewingBtn"); }},
        {"double income", FeatureGate::SideBarAd, 99, 6, [] { return Shown("Panel/EG_LeftBar/ES_SideBarAdDoubleMoney"); }},
        {"auto tap", FeatureGate::SideBarAd, 99, 6, [] { return Shown("Panel/EG_LeftBar/ES_SideBarAdAutoTap"); }},
        {"rating prompt", FeatureGate::Rate, 99, 1, &RatingPromptShown},
        {"flying gift", FeatureGate::FlyingObject, 99, 121, &AGiftFlies},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
        game.RunFrames(60 * c.seconds);
        EXPECT_FALSE(c.shown()) << "shown before its gate opened";
        OpenGate(c.gate, 0);
        game.RunFrames(60 * c.seconds);
        EXPECT_FALSE(c.shown()) << "shown below its gate's threshold";
        OpenGate(c.gate, c.value);
        game.RunFrames(60 * c.seconds);
        EXPECT_TRUE(c.shown()) << "hidden with its gate open";
    }
}

// Every gate open, the rating prompt they bring answered, the warm-up over (each kind of gift flown
// once, a rest break, the boosts, an autosave): five minutes of the idle scene allocate nothing,
// the gifts flying in and out, the rest breaks paying, the boosts coming and going.
TEST(FeatureGatesTest, WithEveryFeatureOpenTheIdleSceneAllocatesNothing) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.RunUntilStarted());
    for (int32_t gate = 1; gate <= FeatureGateCount; ++gate) OpenGate(static_cast<FeatureGate>(gate), 99);
    game.RunFrames(60);
    if (auto* windows = GameClient().GetComponent<UIComponent>()) UIComponentSystem::CloseWindow(*windows, &UIRate::StaticType());
    TestSupport::CallLogsOff logsOff;
    Platform::Adverts::Instance().SetRecording(false);
    const int written = SaveIOComponent::writtenThisRun;
    for (int minute = 0; minute < 60 && !(EveryGiftHasFlown() && SaveIOComponent::writtenThisRun > written); ++minute)
        game.RunFrames(3600);
    ASSERT_TRUE(EveryGiftHasFlown()) << "a kind of gift did not fly in an hour";
    ASSERT_GT(SaveIOComponent::writtenThisRun, written) << "no autosave";
    game.RunFrames(5 * 3600);
    std::string where;
    size_t total = 0;
    for (int second = 0; second < 300; ++second) {
        TestSupport::AllocationCounter allocations;
        game.RunFrames(60);
        if (allocations.Count() == 0) continue;
        total += allocations.Count();
        where += " second " + std::to_string(second) + ": " + std::to_string(allocations.Count()) + ";";
    }
    Platform::Adverts::Instance().SetRecording(true);
    EXPECT_EQ(total, 0u) << where;
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
