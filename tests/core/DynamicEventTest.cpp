/*
 * Tests the bus that delivers a published event to the entities subscribed through a
 * DynamicEventComponent. A publish goes through the handlers for the event's type, and each
 * handler walks its own copy of the subscribers of its exact class, which is what the tests on
 * removal and handover pin down. The handlers write to the shared Trace, so most results are
 * compared as an ordered list of strings. A handler that waits stops at Gate until the test
 * completes the matching entry of Gates. The fixture needs the bus in place before the handler
 * table.
 */
#include "EventTestSupport.h"

#include "core/DynamicEvent.h"
#include "core/DynamicEventComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/FrameAllocator.h"
#include "core/Game.h"
#include "core/Root.h"
#include "core/SceneTypeHelper.h"
#include "platform/Log.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

class Guide final : public Entity, public IAwake<> {
    KIV_ENTITY(Guide)
public:
    std::string name;
};
class GuideStep : public Entity, public IAwake<> {
    KIV_ENTITY(GuideStep)
public:
    std::string name;
    GuideStep* next = nullptr; // the step started when this one completes
    GuideStep* drop = nullptr; // a step this one's completion unsubscribes (or disposes)
    // Chooses how drop leaves the bus: true disposes the entity, false only removes its component
    // and keeps the entity alive. The two differ for a walk already under way.
    bool disposeDrop = false;
    bool reuseDrop = false; // and takes its pooled object again for a new subscribed step
};
// Adds nothing to GuideStep and has no handler of its own, which lets a test show that handlers of
// the base class are not used for it.
class SpecialStep final : public GuideStep {
    KIV_ENTITY(SpecialStep)
};

struct ShowWindowEvent {
    std::string window;
};
struct DrawItemEvent {};
struct ClientOnlyEvent {};
struct NobodyListens {};

class DynamicShowWindowEventGuideCheck final : public ADynamicEvent<Guide, ShowWindowEvent> {
protected:
    KivTask<> Run(Guide& self, ShowWindowEvent a) override {
        Trace().push_back("guide " + self.name + " " + a.window);
        co_return;
    }
};

// The first step handler completes its step: the step leaves the bus and the next one joins.
class DynamicShowWindowEventStepComplete final : public ADynamicEvent<GuideStep, ShowWindowEvent> {
protected:
    KivTask<> Run(GuideStep& self, ShowWindowEvent a) override {
        // Traced before the throw, so a failing receiver still appears in the expected lists.
        Trace().push_back("complete " + self.name + " " + a.window);
        if (self.name == "broken") throw std::runtime_error("step handler broke");
        // Taking the pointer out of self.drop makes this happen once per step. A second delivery
        // to the same step finds null and drops nothing.
        if (GuideStep* drop = std::exchange(self.drop, nullptr)) {
            if (self.disposeDrop) drop->Dispose();
            else drop->RemoveComponent<DynamicEventComponent>();
            if (self.reuseDrop) {
                // The new step is made while the walk is still running, so the walk's copy holds
                // an entry whose address now belongs to another, subscribed entity. The address
                // alone cannot tell the two apart.
                auto* reborn = self.Parent()->AddChild<GuideStep>(FromPool);
                EXPECT_EQ(reborn, drop) << "the pool hands the same object out again";
                reborn->name = "reborn";
                reborn->AddComponent<DynamicEventComponent>();
            }
        }
        if (self.next != nullptr) {
            // This step leaves before the next one joins, so the number of subscribers is the same
            // after the handover.
            self.RemoveComponent<DynamicEventComponent>();
            self.next->AddComponent<DynamicEventComponent>();
        }
        co_return;
    }
};
class DynamicShowWindowEventStepCheck final : public ADynamicEvent<GuideStep, ShowWindowEvent> {
protected:
    KivTask<> Run(GuideStep& self, ShowWindowEvent a) override {
        Trace().push_back("check " + self.name + " " + a.window);
        co_return;
    }
};

class DynamicDrawItemEventStepWaits final : public ADynamicEvent<GuideStep, DrawItemEvent> {
protected:
    KivTask<> Run(GuideStep& self, DrawItemEvent) override {
        Trace().push_back("draw start " + self.name);
        // The handler is suspended here and the rest runs inside the SetResult call that opens the
        // gate. The failure below therefore surfaces during that call and not during the publish.
        co_await Gate();
        if (self.name == "late failure") throw std::runtime_error("failed after the wait");
        Trace().push_back("draw end " + self.name);
    }
};

class DynamicClientOnlyEventGuide final : public ADynamicEvent<Guide, ClientOnlyEvent> {
protected:
    KivTask<> Run(Guide& self, ClientOnlyEvent) override {
        Trace().push_back("client " + self.name);
        co_return;
    }
};

class DynamicEventTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        // As the root scene's set-up does: the bus, then its handler table.
        Game::AddSingleton<DynamicEventSystem>();
        Game::AddSingleton<DynamicEventTypeSystem>();
        // A plain pointer that is stale once the core has been shut down; the test of quitting
        // asks Instance() instead.
        bus = DynamicEventSystem::Instance();
    }
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<Guide>();
        r.Entity<GuideStep>();
        r.Entity<SpecialStep>();
        // The traces expect the handlers of one event in the order listed here, "complete" before
        // "check". Swapping the two lines for GuideStep would change several expected lists.
        r.DynamicEvent<DynamicShowWindowEventGuideCheck>(SceneType::All);
        r.DynamicEvent<DynamicShowWindowEventStepComplete>(SceneType::All);
        r.DynamicEvent<DynamicShowWindowEventStepCheck>(SceneType::All);
        r.DynamicEvent<DynamicDrawItemEventStepWaits>(SceneType::All);
        r.DynamicEvent<DynamicClientOnlyEventGuide>(SceneType::Client);
    }

    template <class T>
    T* Add(const std::string& name, bool subscribe = true, bool pooled = false) {
        T* e = pooled ? scene->AddChild<T>(FromPool) : scene->AddChild<T>();
        e->name = name;
        // Subscribing comes last, after the name is set. The word template is needed because the
        // type of e depends on T.
        if (subscribe) e->template AddComponent<DynamicEventComponent>();
        return e;
    }
    size_t Subscribers(const EntityType& type) const {
        const auto* set = bus->GetEntities(type);
        // A class without a set counts as zero, the same as a class whose set has become empty.
        return set == nullptr ? 0 : set->Count();
    }

    DynamicEventSystem* bus = nullptr;
};

} // namespace

TEST_F(DynamicEventTest, ASubscriberReceivesThroughEachHandlerOfItsClassUntilItUnsubscribes) {
    Guide* guide = Add<Guide>("g");
    GuideStep* step = Add<GuideStep>("s");
    // Of a handled class but without the component, so it must not show up in the trace.
    Add<GuideStep>("quiet", false);
    bus->Publish(*scene, ShowWindowEvent{"UIMain"});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"guide g UIMain", "complete s UIMain", "check s UIMain"}));

    Trace().clear();
    guide->RemoveComponent<DynamicEventComponent>();
    step->Dispose(); // disposing the owner destroys its component too
    bus->Publish(*scene, ShowWindowEvent{"UIBag"});
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Subscribers(Guide::StaticType()), 0u);
    EXPECT_EQ(Subscribers(GuideStep::StaticType()), 0u);
}

TEST_F(DynamicEventTest, AStepHandingOverDuringDeliveryDoesNotDisturbTheWalk) {
    GuideStep* first = Add<GuideStep>("first");
    GuideStep* second = Add<GuideStep>("second", false);
    Add<GuideStep>("after");
    first->next = second;
    bus->Publish(*scene, ShowWindowEvent{"W"});
    // The running walk keeps its copy, so "second" joined too late for the first handler; the
    // later handler copies the set anew and reaches it, while "first" has left.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"complete first W", "complete after W", "check after W",
                                                 "check second W"}));
    // "first" has left, "second" has joined and "after" has stayed, which makes two.
    EXPECT_EQ(Subscribers(GuideStep::StaticType()), 2u);
}

TEST_F(DynamicEventTest, AReceiverRemovedDuringAWalkStillGetsItUnlessDisposed) {
    struct Case {
        bool dispose;
        bool reuse; // the disposed pooled step comes back as a new step within the walk
        std::vector<std::string> trace;
    };
    // In each case "first" drops "later" while the first handler is walking over both. If "later"
    // is only unsubscribed, it is still in the copy and gets this handler but not the next. If it
    // is disposed, the walk passes over it.
    const std::vector<Case> cases = {
        {false, false, {"complete first W", "complete later W", "check first W"}},
        {true, false, {"complete first W", "check first W"}},
        // The object in the copy is another step now: the walk skips it, the next handler's
        // fresh copy reaches the new step.
        {true, true, {"complete first W", "check first W", "check reborn W"}},
    };
    for (const Case& c : cases) {
        Trace().clear();
        GuideStep* first = Add<GuideStep>("first");
        // Only the reuse case takes "later" from the pool, since its object must come back from
        // there when the new step is made.
        GuideStep* later = Add<GuideStep>("later", true, c.reuse);
        first->drop = later;
        first->disposeDrop = c.dispose;
        first->reuseDrop = c.reuse;
        bus->Publish(*scene, ShowWindowEvent{"W"});
        EXPECT_EQ(Trace(), c.trace) << "dispose " << c.dispose << " reuse " << c.reuse;
        first->Dispose();
        // In the reuse case this pointer holds the address of the reborn step, so it is that step
        // which is disposed here.
        later->Dispose();
    }
}

TEST_F(DynamicEventTest, HandlersMatchTheExactReceiverClass) {
    Add<SpecialStep>("special");
    bus->Publish(*scene, ShowWindowEvent{"W"});
    EXPECT_TRUE(Trace().empty());
    // The step is subscribed under its own class, so the empty trace comes from the matching of
    // classes and not from a missing subscription.
    EXPECT_EQ(Subscribers(SpecialStep::StaticType()), 1u);
}

TEST_F(DynamicEventTest, TheSceneTypeFilterIsABitMask) {
    Add<Guide>("g");
    struct Case {
        SceneType published;
        bool delivered;
    };
    // The handler is registered for Client. IdlePlay reaches it because it shares a bit with
    // Client, and the checks after the loop show that it shares one with Process too. Process and
    // Battle have no bit in common with Client.
    const std::vector<Case> cases = {
        {SceneType::Process, false}, {SceneType::Client, true}, {SceneType::IdlePlay, true},
        {SceneType::Battle, false},  {SceneType::All, true},
    };
    for (const Case& c : cases) {
        Trace().clear();
        // Publishes with a scene type instead of a scene, so the filter can be tried without
        // making a scene of each type.
        bus->Publish(c.published, ClientOnlyEvent{});
        EXPECT_EQ(Trace().size(), c.delivered ? 1u : 0u) << static_cast<int>(c.published);
        EXPECT_EQ(SceneTypeHelper::HasSameFlag(c.published, SceneType::Client), c.delivered);
    }
    EXPECT_TRUE(SceneTypeHelper::HasSameFlag(SceneType::IdlePlay, SceneType::Process));
    EXPECT_FALSE(SceneTypeHelper::HasSameFlag(SceneType::Battle, SceneType::IdlePlay));
}

namespace {
// The call returns to the test at the first wait, while the publish is still open. The line after
// the await shows when PublishAsync completes.
KivVoid AwaitDraw(DynamicEventSystem* bus, EntityScene* scene) {
    co_await bus->PublishAsync(*scene, DrawItemEvent{});
    Trace().push_back("publisher resumed");
}
} // namespace

TEST_F(DynamicEventTest, PublishAsyncCompletesAfterTheSubscribersHandlerHasFinished) {
    // Without subscribers it completes at once.
    KivTask<> none = bus->PublishAsync(*scene, DrawItemEvent{});
    EXPECT_TRUE(none.IsCompleted());
    // The first call has a handler but no subscriber, this one has no handler at all. Neither has
    // anything to wait for.
    KivTask<> unknown = bus->PublishAsync(*scene, NobodyListens{});
    EXPECT_TRUE(unknown.IsCompleted());

    Add<GuideStep>("s");
    AwaitDraw(bus, scene);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"draw start s"}));
    ASSERT_EQ(Gates().size(), 1u);
    // SetResult runs the rest of the handler and then the publisher before it returns, so the full
    // trace can be checked on the next line.
    std::exchange(Gates()[0], {}).SetResult();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"draw start s", "draw end s", "publisher resumed"}));
}

TEST_F(DynamicEventTest, AFailingHandlerIsReportedOnStandardOutputAndInTheErrorLog) {
    Add<GuideStep>("broken");
    Add<GuideStep>("fine");
    Platform::LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(bus->Publish(*scene, ShowWindowEvent{"W"}));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("step handler broke"), std::string::npos) << out;
    // The total count comes first: together with the check on the text it proves that the failure
    // is logged once and that nothing else is logged as an error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step handler broke"), 1);
    // The other receiver and the later handler still got it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"complete broken W", "complete fine W", "check broken W",
                                                 "check fine W"}));

    // A failure after a wait is reported when it happens; PublishAsync still completes.
    Add<GuideStep>("late failure");
    log.Clear();
    KivTask<> draw = bus->PublishAsync(*scene, DrawItemEvent{});
    // One gate for each subscribed step: "broken", "fine" and "late failure". "broken" fails only
    // on ShowWindowEvent, so it waits here like the others.
    ASSERT_EQ(Gates().size(), 3u);
    // The capture must surround the opening of the gates, because the late failure is thrown and
    // reported while SetResult runs.
    testing::internal::CaptureStdout();
    for (KivTaskCompleter<>& gate : Gates()) std::exchange(gate, {}).SetResult();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("failed after the wait"), std::string::npos) << out;
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "failed after the wait"), 1);
    EXPECT_TRUE(draw.IsCompleted());
    // The exception goes to the log and not to the publisher, so reading the result does not throw
    // it again.
    EXPECT_NO_THROW(draw.GetResult());
}

TEST_F(DynamicEventTest, SubscribingIsIdempotentAndUnsubscribingAStrangerDoesNothing) {
    Guide* guide = Add<Guide>("g");
    Guide* stranger = Add<Guide>("x", false);
    // Add has already subscribed the guide through its component. A second entry would give a
    // count of 2 and a second line in the trace below.
    bus->RegisterEntity(*guide);
    EXPECT_EQ(Subscribers(Guide::StaticType()), 1u);
    bus->UnRegisterEntity(*stranger);
    // The scene is an entity too, but none of its class has subscribed here, so this covers a
    // class without subscribers as well as an unknown entity of a known class.
    bus->UnRegisterEntity(*scene);
    EXPECT_EQ(Subscribers(Guide::StaticType()), 1u);
    bus->Publish(*scene, ShowWindowEvent{"W"});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"guide g W"}));

    // A request for 10 gives 64 entries, while 100 gives twice the request, so the array may be
    // longer than asked and its size is not the number of receivers.
    EXPECT_EQ(bus->GetArray(10).size(), 64u);
    EXPECT_EQ(bus->GetArray(100).size(), 200u);
}

TEST_F(DynamicEventTest, AtQuitTheBusGoesFirstAndTheComponentsSkipTheUnsubscription) {
    Add<Guide>("g");
    Add<GuideStep>("s");
    // Both entities are still subscribed at this point, so their components are destroyed when
    // there may be no bus left to unsubscribe from.
    TestSupport::ShutdownCore();
    EXPECT_EQ(DynamicEventSystem::Instance(), nullptr);
    EXPECT_EQ(DynamicEventTypeSystem::Instance(), nullptr);
    // Leaks of subscriber references show under the leak checker.
}

namespace {
// Derives from Object but not from ADynamicEvent, so the handler table cannot use it.
class NotADynamicHandler : public Object {};
} // namespace

TEST_F(DynamicEventTest, AHandlerClassOfTheWrongKindIsAnInvalidCast) {
    TypeRegistry registry;
    RegisterCore(registry);
    // Files the class under the handler attribute directly, so the mismatch of types is not
    // noticed until the table is built.
    registry.Attribute<DynamicEventAttribute, NotADynamicHandler>(SceneType::All);
    EntityEventSystem::Instance()->AddTypes(std::move(registry));
    // A table of its own lets the test call Awake itself and catch what it throws. Awake takes the
    // handler classes from EntityEventSystem, so the types are added there first.
    DynamicEventTypeSystem types;
    try {
        types.Awake();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        std::string text = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(text.rfind("invalid cast: ", 0), 0u) << text;
        EXPECT_NE(text.find("NotADynamicHandler"), std::string::npos) << text;
    }
}
