/*
 * Drives the item bag the way the game does, through BagHelper's Add, Use and GetPropCount, and
 * checks the bag's children and its id map against each other after each step. The fixture puts a
 * BagDispatcher on the scene before a test body runs, since Use finds a prop's handler there by
 * script name. The load tests write the bag to bytes and attach the copy to a second unit, which
 * is when its map is filled. The speed-up tests swap the handler's outside services for lambdas
 * that answer from a table and record what was started.
 */
#include "ItemTestSupport.h"
#include "blocks/BagDispatcher.h"
#include "blocks/BagHelper.h"
#include "blocks/ItemCountComponent.h"
#include "blocks/ItemFactory.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Quarvel;
using ItemsTest::Ids;
using ItemsTest::Probe;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

class BagTest : public ItemsTest::ItemsFixture {
protected:
    // The base goes first: the scene the dispatcher is added to exists only after it.
    void SetUp() override {
        ItemsFixture::SetUp();
        dispatcher = Scene().AddComponent<BagDispatcher>();
    }
    // The pointer is dropped before the base takes the scene down, as the scene owns the
    // dispatcher.
    void TearDown() override {
        dispatcher = nullptr;
        ItemsFixture::TearDown();
    }
    int32_t Count(int32_t id) { return BagHelper::GetPropCount(Scene(), id); }
    // Counts the bag's real children and not the entries of childMap, so a test can notice when
    // the two disagree. A bag without a child map counts as 0.
    size_t Stacks() const {
        size_t n = 0;
        if (const ChildMap* children = bag->ChildrenOrNull())
            for (Entity* e : *children) n += e != nullptr;
        return n;
    }

    BagDispatcher* dispatcher = nullptr;
};

TEST_F(BagTest, OneStackPerIdThatMayPassItsMaximum) {
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::ProbeProp, 3));
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::ProbeProp, 2));
    EXPECT_EQ(Count(Ids::ProbeProp), 5);
    EXPECT_EQ(Stacks(), 1u);
    Item* stack = BagComponentSystem::Get(*bag, Ids::ProbeProp);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Parent(), bag);
    auto* count = stack->GetComponent<ItemCountComponent>();
    // The stack holds 3 + 2 = 5 against a maximum of 3: Add does not clamp, and IsMax holds above
    // the maximum as well as at it.
    EXPECT_EQ(count->max, 3); // the prop row's Max
    EXPECT_TRUE(ItemCountComponentSystem::IsMax(*count));
    // Another id gets its own stack.
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::SpeedUp, 1));
    EXPECT_EQ(Stacks(), 2u);
    EXPECT_EQ(Count(Ids::SpeedUp), 1);
}

TEST_F(BagTest, IdsThatCannotBeStackedAreLoggedAndAddNothing) {
    struct Case {
        const char* name;
        int32_t id;
        const char* why;
    };
    // Each id fails at another lookup, so each has its own log text: first the prop row, then the
    // item row, then the item's kind.
    const std::vector<Case> cases = {
        {"no prop row", 424242, "TbProp has no such row"},
        {"a prop row without an item row", Ids::PropWithoutItem, "TbItem has no such row"},
        {"a prop row over a car part", Ids::Part, "not of kind Prop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(BagHelper::Add(Scene(), c.id, 2));
        EXPECT_EQ(log.Count(LogLevel::Error, c.why), 1);
        EXPECT_EQ(Count(c.id), 0);
        EXPECT_EQ(Stacks(), 0u);
        // Both the children and the map must stay empty; an entry left under a refused id would be
        // found by later lookups.
        EXPECT_TRUE(bag->childMap.empty());
    }
    // Without a bag there is nothing to add to.
    player->RemoveComponent<BagComponent>();
    // The capture starts after the component is removed, so it counts only what Add logs.
    LogCapture log;
    EXPECT_FALSE(BagHelper::Add(Scene(), Ids::ProbeProp, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "no bag"), 1);
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
}

TEST_F(BagTest, TheLastUseRemovesTheStack) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 2);
    // The Ref keeps the object readable after the bag lets go of it, which the IsDisposed check
    // below depends on.
    Ref<Item> stack(*BagComponentSystem::Get(*bag, Ids::ProbeProp));

    EXPECT_TRUE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Count(Ids::ProbeProp), 1);
    EXPECT_EQ(Probe::Get().uses, 1);
    EXPECT_EQ(Probe::Get().lastItem, stack.get());

    EXPECT_TRUE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 2);
    EXPECT_TRUE(stack->IsDisposed());
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
    EXPECT_EQ(Stacks(), 0u);
    EXPECT_TRUE(bag->childMap.empty());

    // With the stack gone, Use returns false before it reaches the handler: the probe's count
    // stays at 2.
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 2);
}

TEST_F(BagTest, AHandlerThatSaysNoTakesNothing) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 2);
    // The handler is asked before anything is taken, so a refusal leaves both units in the stack
    // and the handler's Use is not run.
    Probe::Get().canUse = false;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Count(Ids::ProbeProp), 2);
    EXPECT_EQ(Probe::Get().uses, 0);
}

TEST_F(BagTest, AnEmptyStackIsNotUsed) {
    // A reward of nothing makes a stack of 0.
    BagHelper::Add(Scene(), Ids::ProbeProp, 0);
    // A stack does exist here, so finding one is not enough: its count must be above 0 as well.
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 0);
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
}

TEST_F(BagTest, APropWithoutAHandlerIsLoggedAndKept) {
    // The prop is added before the capture starts, so the one error counted comes from Use. The
    // count of 1 afterwards shows that a missing handler does not cost the player the prop.
    for (int32_t id : {Ids::NoHandlerProp, Ids::NotAHandlerProp}) {
        SCOPED_TRACE(id);
        BagHelper::Add(Scene(), id, 1);
        LogCapture log;
        EXPECT_FALSE(BagHelper::Use(Scene(), id, *player));
        EXPECT_EQ(log.Count(LogLevel::Error, "no handler is registered"), 1);
        EXPECT_EQ(Count(id), 1);
    }
    // Without the scene's dispatcher no prop has a handler.
    BagHelper::Add(Scene(), Ids::ProbeProp, 1);
    // Removing the component also clears the static Instance. The fixture's own dispatcher pointer
    // must not be read after this.
    Scene().RemoveComponent<BagDispatcher>();
    EXPECT_EQ(BagDispatcher::Instance, nullptr);
    LogCapture log;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(log.Count(LogLevel::Error, "no handler is registered"), 1);
    EXPECT_EQ(Count(Ids::ProbeProp), 1);
}

TEST_F(BagTest, TheDispatcherKeepsOneHandlerPerScriptName) {
    EXPECT_EQ(BagDispatcher::Instance, dispatcher);
    // The casts check the concrete class and not just that some handler is there, so two names
    // mixed up would show.
    EXPECT_NE(dynamic_cast<BP_SpeedUp*>(BagDispatcherSystem::GetHandler(*dispatcher, "BP_SpeedUp")), nullptr);
    EXPECT_NE(dynamic_cast<ItemsTest::BP_Probe*>(BagDispatcherSystem::GetHandler(*dispatcher, "BP_Probe")), nullptr);
    // A marked class that is no handler has a type but an empty handler entry.
    EXPECT_NE(BagDispatcherSystem::Get(*dispatcher, "BP_NotAHandler"), nullptr);
    EXPECT_EQ(BagDispatcherSystem::GetHandler(*dispatcher, "BP_NotAHandler"), nullptr);
    EXPECT_TRUE(dispatcher->handlers.contains("BP_NotAHandler"));
    EXPECT_EQ(BagDispatcherSystem::Get(*dispatcher, "BP_Nobody"), nullptr);
    EXPECT_EQ(BagDispatcherSystem::GetHandler(*dispatcher, "BP_Nobody"), nullptr);
    // BP_SpeedUp, BP_Probe and BP_NotAHandler make three; asking for BP_Nobody adds no entry.
    EXPECT_EQ(dispatcher->typeDict.size(), 3u);
}

TEST_F(BagTest, TheBagMapIsRebuiltAfterALoad) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 4);
    BagHelper::Add(Scene(), Ids::SpeedUp, 2);
    std::vector<uint8_t> bytes = PackHelper::Serialize(*bag);

    // A second unit takes the loaded bag, so the player's own bag stays as it was and cannot
    // answer for the copy.
    auto* other = Scene().AddChild<TestPlayerUnit>();
    Ref<BagComponent> loaded = PackHelper::Deserialize<BagComponent>(bytes);
    other->AddComponent(*loaded);
    ASSERT_EQ(loaded->childMap.size(), 2u);
    Item* stack = BagComponentSystem::Get(*loaded, Ids::ProbeProp);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Parent(), loaded.get());
    EXPECT_EQ(stack->GetComponent<ItemCountComponent>()->count, 4);
    EXPECT_EQ(BagComponentSystem::Get(*loaded, Ids::SpeedUp)->GetComponent<ItemCountComponent>()->count, 2);
}

TEST_F(BagTest, TwoLoadedStacksOfOneIdAreLoggedAndTheFirstIsUsed) {
    // Stacks are made by hand because BagHelper::Add would merge them into one stack of 8.
    for (int32_t n : {3, 5}) {
        Item* stack = ItemFactory::CreateItem(Scene(), Ids::ProbeProp);
        stack->GetComponent<ItemCountComponent>()->count = n;
        bag->AddChild(*stack);
    }
    std::vector<uint8_t> bytes = PackHelper::Serialize(*bag);
    auto* other = Scene().AddChild<TestPlayerUnit>();
    Ref<BagComponent> loaded = PackHelper::Deserialize<BagComponent>(bytes);
    LogCapture log;
    other->AddComponent(*loaded);
    // 9201 is the id of the probe prop, the key both stacks ask for. The error is logged while the
    // bag is attached, which is why the capture starts after Deserialize.
    EXPECT_EQ(log.Count(LogLevel::Error, "duplicate key 9201"), 1);
    ASSERT_NE(BagComponentSystem::Get(*loaded, Ids::ProbeProp), nullptr);
    // The first child in saved order keeps the key, so the count is 3: neither the later 5 nor the
    // sum.
    EXPECT_EQ(BagComponentSystem::Get(*loaded, Ids::ProbeProp)->GetComponent<ItemCountComponent>()->count, 3);
}

TEST_F(BagTest, AStackDisposedBehindTheBagsBackIsGone) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 1);
    // Disposing the stack directly bypasses the bag, so Get has to notice by itself that the item
    // it knew is gone.
    BagComponentSystem::Get(*bag, Ids::ProbeProp)->Dispose();
    EXPECT_EQ(BagComponentSystem::Get(*bag, Ids::ProbeProp), nullptr);
    // Its object serves again from the pool; the bag makes a new stack.
    ItemFactory::CreateItem(Scene(), Ids::ProbeProp);
    // The reused object is a live item of the same id but not in this bag. A lookup that trusted
    // the bare address would add the 2 to that item.
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::ProbeProp, 2));
    EXPECT_EQ(Count(Ids::ProbeProp), 2);
}

// ---- the speed-up prop

struct Controllers {
    // An empty optional means that the controller does not exist, which differs from one that
    // exists and is idle.
    std::optional<SpeedUpControllerState> race, track, escape;
};

// One call of UseSpeedUpItem as the handler made it; the order of the calls is kept.
struct Started {
    SpeedUpController controller;
    float value, duration;
};

// Starts each test with two speed-up props in the bag, so a refused use shows as an unchanged 2.
class SpeedUpTest : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        BagHelper::Add(Scene(), Ids::SpeedUp, 2);
    }
    // Replaces all three services at once. The lambdas hold the fixture by pointer, so they may be
    // called only while the test lives, but copy the controllers, whose argument need not outlast
    // this call.
    void Install(bool chaseStarted, const Controllers& controllers) {
        auto& services = BagSpeedUpServices::Instance();
        services.IsCityEscapeStarted = [this, chaseStarted](EntityScene& scene) {
            EXPECT_EQ(&scene, &Scene());
            return chaseStarted;
        };
        services.GetController = [this, controllers](Entity& unit, SpeedUpController c) {
            EXPECT_EQ(&unit, player);
            switch (c) {
            case SpeedUpController::RaceCar: return controllers.race;
            case SpeedUpController::TrackCar: return controllers.track;
            default: return controllers.escape;
            }
        };
        services.UseSpeedUpItem = [this](Entity&, SpeedUpController c, float value, float duration) {
            started.push_back({c, value, duration});
        };
    }
    std::vector<Started> started;
};

TEST_F(SpeedUpTest, RefusedWhileTheReceiverSaysNo) {
    const SpeedUpControllerState idle{};
    // A first value above 0 marks a speed-up in progress; the second field marks a drift.
    const SpeedUpControllerState running{1.5f, false};
    const SpeedUpControllerState drifting{0, true};
    struct Case {
        const char* name;
        bool chaseStarted;
        Controllers controllers;
    };
    // Each row has a single reason to refuse: in the first only the chase flag is off, in the
    // other two only the escape car is not idle.
    const std::vector<Case> cases = {
        {"the chase has not started", false, {idle, idle, idle}},
        {"the chase car drifts", true, {idle, idle, drifting}},
        {"the chase car already speeds up", true, {idle, idle, running}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.chaseStarted, c.controllers);
        EXPECT_FALSE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
        EXPECT_EQ(Count(Ids::SpeedUp), 2);
        EXPECT_TRUE(started.empty());
    }
    // No chase subsystem at all.
    BagSpeedUpServices::Reset();
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
    EXPECT_EQ(Count(Ids::SpeedUp), 2);
}

TEST_F(SpeedUpTest, StartsEveryControllerNotAlreadyInASpeedUp) {
    const DocProp& row = Tables().TbProp.Get(Ids::SpeedUp);
    const SpeedUpControllerState idle{};
    const SpeedUpControllerState running{0.25f, false};
    struct Case {
        const char* name;
        Controllers controllers;
        std::vector<SpeedUpController> expected;
    };
    // Only the chase car can block the prop. A running race car is skipped while the others start,
    // and a missing chase car does not refuse, so with no controllers the prop is still spent.
    const std::vector<Case> cases = {
        {"no chase car: the race controllers that exist", {idle, std::nullopt, std::nullopt}, {SpeedUpController::RaceCar}},
        {"a running race car is left alone", {running, idle, idle}, {SpeedUpController::TrackCar, SpeedUpController::EscapeCar}},
        {"every controller, in order", {idle, idle, idle},
         {SpeedUpController::RaceCar, SpeedUpController::TrackCar, SpeedUpController::EscapeCar}},
        {"no controller at all still takes the prop", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One prop is added for each one used, so the stack goes from 2 to 3 and back to 2 and
        // does not run out during the cases.
        BagHelper::Add(Scene(), Ids::SpeedUp, 1);
        int32_t before = Count(Ids::SpeedUp);
        started.clear();
        Install(true, c.controllers);
        EXPECT_TRUE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
        EXPECT_EQ(Count(Ids::SpeedUp), before - 1);
        // Has to be an ASSERT: the loop below indexes expected by the size of started.
        ASSERT_EQ(started.size(), c.expected.size());
        for (size_t i = 0; i < started.size(); ++i) {
            EXPECT_EQ(started[i].controller, c.expected[i]);
            EXPECT_EQ(started[i].value, row.Value);
            EXPECT_EQ(started[i].duration, row.Duration);
        }
    }
}

// Builds on ItemsFixture and not on BagTest, because the dispatcher must be created inside the
// test, where its error can be captured.
class DuplicateHandlerTest : public ItemsTest::ItemsFixture {
protected:
    class BP_Other final : public ABagPropHandler {
    public:
        KivTask<> Use(Ref<Item>, Ref<Entity>) override { co_return; }
    };
    // The base registers its classes first, so BP_Other arrives at a name that is already taken.
    void RegisterTypes(TypeRegistry& r) override {
        ItemsFixture::RegisterTypes(r);
        r.Attribute<BagPropHandlerAttribute, BP_Other>("BP_Probe");
    }
};

TEST_F(DuplicateHandlerTest, TwoClassesUnderOneNameFailTheRegistry) {
    LogCapture log;
    auto* dispatcher = Scene().AddComponent<BagDispatcher>();
    EXPECT_EQ(log.Count(LogLevel::Error, "duplicate key BP_Probe"), 1);
    // One clash empties the whole registry, including names that had no part in it, so no prop has
    // a handler then.
    EXPECT_TRUE(dispatcher->typeDict.empty());
    EXPECT_TRUE(dispatcher->handlers.empty());
}

} // namespace
