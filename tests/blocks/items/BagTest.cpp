/*
 * Drives the player's bag through the scene-level helper and follows a prop stack through its
 * life: made by the first add, grown, used by the handler its Script names, removed when spent,
 * saved and loaded again. A stack shows up both as a child entity of the bag and as an entry of
 * childMap, so several tests look at both. Handlers are found through the BagDispatcher on the
 * scene, which has to be there before a prop is used. Later fixtures add the race and chase cars
 * that the speed-up prop acts on, and a handler name that two classes claim.
 */
#include "../ItemTestSupport.h"
#include "blocks/items/BagDispatcher.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemFactory.h"
#include "escape/CityEscapeComponent.h"
#include "escape/PlayerController.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Log.h"
#include "race/view/UnitRaceView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;
using ItemsTest::Ids;
using ItemsTest::Probe;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

class BagTest : public ItemsTest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        // Added after the base SetUp, because that call registers the handler classes the
        // dispatcher collects and gives the player the bag.
        dispatcher = Scene().AddComponent<BagDispatcher>();
    }
    void TearDown() override {
        dispatcher = nullptr;
        ItemsFixture::TearDown();
    }
    int32_t Count(int32_t id) { return BagHelper::GetPropCount(Scene(), id); }
    // Counts the bag's child entities and not the entries of childMap, so that a test can tell
    // whether the two agree. The child list may be absent and may hold null slots, which do not
    // count.
    size_t Stacks() const {
        size_t n = 0;
        if (const ChildMap* children = bag->ChildrenOrNull())
            for (Entity* e : *children) n += e != nullptr;
        return n;
    }

    BagDispatcher* dispatcher = nullptr;
};

// Max is no ceiling for the bag: 3 + 2 ends as one stack of 5 although the prop row allows 3.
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
    EXPECT_EQ(count->max, 3); // the prop row's Max
    // IsMax means at or above the maximum, so 5 of 3 is full.
    EXPECT_TRUE(ItemCountComponentSystem::IsMax(*count));
    // Another id gets its own stack.
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::SpeedUp, 1));
    EXPECT_EQ(Stacks(), 2u);
    EXPECT_EQ(Count(Ids::SpeedUp), 1);
}

// Each case fails a different table check, and the error text tells which one stopped it. A
// refused add must leave neither a child nor a map entry, since the children are what a save
// writes.
TEST_F(BagTest, IdsThatCannotBeStackedAreLoggedAndAddNothing) {
    struct Case {
        const char* name;
        int32_t id;
        const char* why;
    };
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
        EXPECT_TRUE(bag->childMap.empty());
    }
    // Without a bag there is nothing to add to.
    player->RemoveComponent<BagComponent>();
    LogCapture log;
    EXPECT_FALSE(BagHelper::Add(Scene(), Ids::ProbeProp, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "no bag"), 1);
    // The count is asked through the scene, as the bag pointer of the fixture no longer has a
    // component behind it. A player without a bag counts 0.
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
}

TEST_F(BagTest, TheLastUseRemovesTheStack) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 2);
    // Held by a Ref so that the object can still be asked whether it was disposed after the bag
    // has let it go.
    Ref<Item> stack(*BagComponentSystem::Get(*bag, Ids::ProbeProp));

    EXPECT_TRUE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Count(Ids::ProbeProp), 1);
    EXPECT_EQ(Probe::Get().uses, 1);
    // The handler receives the stack itself, not a copy or a single unit taken from it.
    EXPECT_EQ(Probe::Get().lastItem, stack.get());

    // This use takes the count from 1 to 0, and at 0 the stack goes from the children and from
    // childMap alike.
    EXPECT_TRUE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 2);
    EXPECT_TRUE(stack->IsDisposed());
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
    EXPECT_EQ(Stacks(), 0u);
    EXPECT_TRUE(bag->childMap.empty());

    // With the stack gone there is nothing to use, so the handler is not reached and its counter
    // stays at 2.
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 2);
}

// CanUse is asked before anything is taken. A refusal therefore leaves the count at 2 and Use
// unrun.
TEST_F(BagTest, AHandlerThatSaysNoTakesNothing) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 2);
    Probe::Get().canUse = false;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Count(Ids::ProbeProp), 2);
    EXPECT_EQ(Probe::Get().uses, 0);
}

TEST_F(BagTest, AnEmptyStackIsNotUsed) {
    // A reward of nothing makes a stack of 0.
    BagHelper::Add(Scene(), Ids::ProbeProp, 0);
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(Probe::Get().uses, 0);
    EXPECT_EQ(Count(Ids::ProbeProp), 0);
}

// The two ids fail in different ways, one naming no class and the other a class that is not a
// handler, but both end in the same error. The prop is kept, so the player loses nothing to a
// broken row.
TEST_F(BagTest, APropWithoutAHandlerIsLoggedAndKept) {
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
    Scene().RemoveComponent<BagDispatcher>();
    // Removing the component also clears Instance.
    EXPECT_EQ(BagDispatcher::Instance, nullptr);
    LogCapture log;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::ProbeProp, *player));
    EXPECT_EQ(log.Count(LogLevel::Error, "no handler is registered"), 1);
    EXPECT_EQ(Count(Ids::ProbeProp), 1);
}

// typeDict maps a script name to the class marked with it, handlers to the object made from that
// class. An unknown name is in neither, so both lookups give null for it.
TEST_F(BagTest, TheDispatcherKeepsOneHandlerPerScriptName) {
    EXPECT_EQ(BagDispatcher::Instance, dispatcher);
    EXPECT_NE(dynamic_cast<BP_SpeedUp*>(BagDispatcherSystem::GetHandler(*dispatcher, "BP_SpeedUp")), nullptr);
    EXPECT_NE(dynamic_cast<ItemsTest::BP_Probe*>(BagDispatcherSystem::GetHandler(*dispatcher, "BP_Probe")), nullptr);
    // A marked class that is no handler has a type but an empty handler entry.
    EXPECT_NE(BagDispatcherSystem::Get(*dispatcher, "BP_NotAHandler"), nullptr);
    EXPECT_EQ(BagDispatcherSystem::GetHandler(*dispatcher, "BP_NotAHandler"), nullptr);
    EXPECT_TRUE(dispatcher->handlers.contains("BP_NotAHandler"));
    EXPECT_EQ(BagDispatcherSystem::Get(*dispatcher, "BP_Nobody"), nullptr);
    EXPECT_EQ(BagDispatcherSystem::GetHandler(*dispatcher, "BP_Nobody"), nullptr);
    // BP_SpeedUp, BP_Probe and BP_NotAHandler; the last counts although it yields no handler.
    EXPECT_EQ(dispatcher->typeDict.size(), 3u);
}

// The saved record holds the stacks as children and leaves childMap out, so the map has to be
// filled again from the children, or lookups by id would find nothing.
TEST_F(BagTest, TheBagMapIsRebuiltAfterALoad) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 4);
    BagHelper::Add(Scene(), Ids::SpeedUp, 2);
    std::vector<uint8_t> bytes = PackHelper::Serialize(*bag);

    // A second player takes the loaded bag, as the first still has the original.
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

// The stacks are attached with AddChild, because BagHelper::Add would merge them into one stack of
// 8. After the load the id leads to the stack saved first, with 3, and the other is neither merged
// nor preferred.
TEST_F(BagTest, TwoLoadedStacksOfOneIdAreLoggedAndTheFirstIsUsed) {
    for (int32_t n : {3, 5}) {
        Item* stack = ItemFactory::CreateItem(Scene(), Ids::ProbeProp);
        stack->GetComponent<ItemCountComponent>()->count = n;
        bag->AddChild(*stack);
    }
    std::vector<uint8_t> bytes = PackHelper::Serialize(*bag);
    auto* other = Scene().AddChild<TestPlayerUnit>();
    Ref<BagComponent> loaded = PackHelper::Deserialize<BagComponent>(bytes);
    // Opened after Deserialize, so the error counted here comes from attaching the bag to its
    // owner, which is when the map is filled.
    LogCapture log;
    other->AddComponent(*loaded);
    EXPECT_EQ(log.Count(LogLevel::Error, "duplicate key 9201"), 1);
    ASSERT_NE(BagComponentSystem::Get(*loaded, Ids::ProbeProp), nullptr);
    EXPECT_EQ(BagComponentSystem::Get(*loaded, Ids::ProbeProp)->GetComponent<ItemCountComponent>()->count, 3);
}

TEST_F(BagTest, ACountBelowOneIsRefused) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 2);
    // The lowest int32_t is written as a subtraction because 2147483648 does not fit an int; the
    // negated literal would have a wider type and the list would not deduce.
    for (int32_t count : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(count);
        LogCapture log;
        EXPECT_FALSE(BagHelper::Add(Scene(), Ids::ProbeProp, count));
        EXPECT_FALSE(BagHelper::Add(Scene(), Ids::SpeedUp, count)); // no stack is made either
        // One error for each of the two adds: the existing stack is refused in the same way as one
        // that would have to be made.
        EXPECT_EQ(log.Count(LogLevel::Error, "the count must be at least 1"), 2);
        EXPECT_EQ(Count(Ids::ProbeProp), 2);
        EXPECT_EQ(BagComponentSystem::Get(*bag, Ids::SpeedUp), nullptr);
    }
}

// A saved stack that holds nothing would be offered and used as if it held a prop.
TEST_F(BagTest, ALoadedStackOfNoPropsIsLoggedAndDropped) {
    // Built by hand and attached directly, since Add refuses such counts and could not produce
    // this save.
    for (auto [id, n] : {std::pair{Ids::ProbeProp, 0}, std::pair{Ids::SpeedUp, -3}}) {
        Item* stack = ItemFactory::CreateItem(Scene(), id);
        stack->GetComponent<ItemCountComponent>()->count = n;
        bag->AddChild(*stack);
    }
    BagHelper::Add(Scene(), Ids::ProbeProp, 0); // refused; the zero stack stays as it was made
    std::vector<uint8_t> bytes = PackHelper::Serialize(*bag);
    auto* other = Scene().AddChild<TestPlayerUnit>();
    Ref<BagComponent> loaded = PackHelper::Deserialize<BagComponent>(bytes);
    LogCapture log;
    other->AddComponent(*loaded);
    EXPECT_EQ(log.Count(LogLevel::Error, "holds 0; it is dropped"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "holds -3; it is dropped"), 1);
    EXPECT_TRUE(loaded->childMap.empty());
    EXPECT_EQ(BagComponentSystem::Get(*loaded, Ids::ProbeProp), nullptr);
    const ChildMap* children = loaded->ChildrenOrNull();
    // A dropped stack may leave a null slot or a disposed entity behind, and both count as gone
    // here.
    size_t live = 0;
    if (children != nullptr)
        for (Entity* e : *children) live += e != nullptr && !e->IsDisposed();
    EXPECT_EQ(live, 0u);
}

// The bag must notice that its entry is dead even though nobody told it. Otherwise the next add
// would raise the count of a disposed item.
TEST_F(BagTest, AStackDisposedBehindTheBagsBackIsGone) {
    BagHelper::Add(Scene(), Ids::ProbeProp, 1);
    BagComponentSystem::Get(*bag, Ids::ProbeProp)->Dispose();
    EXPECT_EQ(BagComponentSystem::Get(*bag, Ids::ProbeProp), nullptr);
    // Its object serves again from the pool; the bag makes a new stack.
    ItemFactory::CreateItem(Scene(), Ids::ProbeProp);
    // The count must be 2, not 3: neither the old stack's 1 nor the recycled object, now a child
    // of the scene, may be taken for the bag's stack.
    EXPECT_TRUE(BagHelper::Add(Scene(), Ids::ProbeProp, 2));
    EXPECT_EQ(Count(Ids::ProbeProp), 2);
}

// ---- the speed-up prop

// The state of one car controller before the prop is used: absent, or its speed-up time left.
struct Car {
    bool present = false;
    float speedUpResetTime = 0;
    bool isDrifting = false;
};
constexpr Car Idle{true, 0, false};
// The 0.25 is a marker as much as a state: a car still showing it was left alone, while one that
// was started shows the row's Duration.
constexpr Car Running{true, 0.25f, false};
constexpr Car Drifting{true, 0, true};

// A member left as {} is a car that does not exist, since present defaults to false.
struct Controllers {
    Car race, track, escape;
};

// Builds the surroundings the speed-up handler looks at: a chase with one current level, the two
// car views on the player, and two props in the bag. The cars are absent until a test calls
// Install.
class SpeedUpTest : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        BagHelper::Add(Scene(), Ids::SpeedUp, 2);
        chase = Scene().AddComponent<CityEscapeComponent>();
        level = chase->AddChild<CityEscape>(LevelId);
        // The level is entered in childDict under the same id that currentId holds; as a mere
        // child it would not be known as the current stage.
        chase->childDict.insert_or_assign(LevelId, Ref<CityEscape>(*level));
        chase->currentId = LevelId;
        raceView = player->AddComponent<UnitRaceView>();
        escapeView = player->AddComponent<UnitEscapeView>();
    }
    template <class C>
    static void Put(std::unique_ptr<C>& slot, const Car& car) {
        // Cleared first, so that an absent car also removes the one left by the previous case.
        slot.reset();
        if (!car.present) return;
        slot = std::make_unique<C>();
        slot->speedUpResetTime = car.speedUpResetTime;
        // Decided at compile time, so the template also fits a controller class that has no
        // isDrifting member.
        if constexpr (requires { slot->isDrifting; }) slot->isDrifting = car.isDrifting;
    }
    // The series race's car is an engine behaviour on its race template; the view only points at it.
    void PutRace(const Car& car) {
        // The view lets go of the car before its node is destroyed, because the node owns the car
        // and the view would be left pointing at a dead one.
        raceView->carController.Reset();
        raceNode.reset();
        if (!car.present) return;
        raceNode = Platform::Node::CreateDetached("RaceCar");
        auto* raceCar = raceNode->AddComponent<RaceCarController>();
        raceCar->speedUpResetTime = car.speedUpResetTime;
        RaceCarViewSystem::SetCar(*raceView, raceCar);
    }
    // The chase car is an engine behaviour: it lives on a node of its own.
    void PutChase(const Car& car) {
        escapeView->car.Reset();
        escapeNode.reset();
        if (!car.present) return;
        escapeNode = Platform::Node::CreateDetached("ChaseCar");
        auto* chaseCar = escapeNode->AddComponent<PlayerController>();
        chaseCar->speedUpResetTime = car.speedUpResetTime;
        chaseCar->isDrifting = car.isDrifting;
        escapeView->car = chaseCar;
    }
    // Replaces all three cars on each call, so no speed-up from an earlier case carries over into
    // the next.
    void Install(bool chaseStarted, const Controllers& controllers) {
        level->isStart = chaseStarted;
        PutRace(controllers.race);
        Put(raceView->trackCarController, controllers.track);
        PutChase(controllers.escape);
    }
    // Which controllers run the prop's speed-up now, in the order race, track, chase.
    std::vector<std::string> Started(const DocProp& row) const {
        std::vector<std::string> names;
        auto check = [&](const char* name, const auto* c) {
            // A car counts as started only if both its time and its value equal the row's. The
            // exact float comparison works because the handler copies the numbers without
            // computing on them.
            if (c == nullptr || c->speedUpResetTime != row.Duration) return;
            // Controllers with a dropValue are judged by it and the others by speedUpValue; the
            // choice is made per class, so a class needs only one of them.
            if constexpr (requires { c->dropValue; }) {
                if (c->dropValue == row.Value) names.push_back(name);
            } else if (c->speedUpValue == row.Value) {
                names.push_back(name);
            }
        };
        check("race", raceView->carController.Get());
        check("track", raceView->trackCarController.get());
        check("chase", escapeView->car.Get());
        return names;
    }
    static constexpr int32_t LevelId = 1;
    CityEscapeComponent* chase = nullptr;
    CityEscape* level = nullptr;
    UnitRaceView* raceView = nullptr;
    UnitEscapeView* escapeView = nullptr;
    std::unique_ptr<Platform::Node> raceNode;
    std::unique_ptr<Platform::Node> escapeNode;
};

// Each case differs from a usable setup in one point, so that point must cause the refusal. The
// two props from SetUp have to remain and no car may be started, not even the idle ones beside a
// busy chase car.
TEST_F(SpeedUpTest, RefusedUntilTheChaseRunsAndWhileItsCarIsBusy) {
    const DocProp& row = Tables().TbProp.Get(Ids::SpeedUp);
    struct Case {
        const char* name;
        bool chaseStarted;
        Controllers controllers;
    };
    const std::vector<Case> cases = {
        {"the chase has not started", false, {Idle, Idle, Idle}},
        {"the chase car drifts", true, {Idle, Idle, Drifting}},
        {"the chase car already speeds up", true, {Idle, Idle, Running}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.chaseStarted, c.controllers);
        EXPECT_FALSE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
        EXPECT_EQ(Count(Ids::SpeedUp), 2);
        EXPECT_TRUE(Started(row).empty());
    }
    // No chase stage, then no chase at all.
    Install(true, {Idle, Idle, Idle});
    chase->currentId = -1;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
    Scene().RemoveComponent<CityEscapeComponent>();
    chase = nullptr;
    EXPECT_FALSE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
    EXPECT_EQ(Count(Ids::SpeedUp), 2);
}

// Only the chase car can block the prop. A race or track car that is absent or already running is
// skipped, and the others still start.
TEST_F(SpeedUpTest, StartsEveryControllerNotAlreadyInASpeedUp) {
    const DocProp& row = Tables().TbProp.Get(Ids::SpeedUp);
    // Were the two equal, an untouched running car would be listed as started and the cases could
    // not tell them apart.
    ASSERT_NE(row.Duration, Running.speedUpResetTime);
    struct Case {
        const char* name;
        Controllers controllers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no chase car: the race controllers that exist", {Idle, {}, {}}, {"race"}},
        {"a running race car is left alone", {Running, Idle, Idle}, {"track", "chase"}},
        {"every controller, in order", {Idle, Idle, Idle}, {"race", "track", "chase"}},
        {"no controller at all still takes the prop", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round adds one and uses one, so the bag goes from 2 to 3 and back to 2 and does not
        // run out.
        BagHelper::Add(Scene(), Ids::SpeedUp, 1);
        int32_t before = Count(Ids::SpeedUp);
        Install(true, c.controllers);
        EXPECT_TRUE(BagHelper::Use(Scene(), Ids::SpeedUp, *player));
        EXPECT_EQ(Count(Ids::SpeedUp), before - 1);
        EXPECT_EQ(Started(row), c.expected);
        if (c.controllers.race.present && c.controllers.race.speedUpResetTime > 0) {
            EXPECT_EQ(raceView->carController->speedUpResetTime, Running.speedUpResetTime);
        }
    }
}

// Derives from ItemsFixture and not from BagTest, so that no dispatcher exists yet and the test
// can capture the log while one is being added.
class DuplicateHandlerTest : public ItemsTest::ItemsFixture {
protected:
    class BP_Other final : public ABagPropHandler {
    public:
        KivTask<> Use(Ref<Item>, Ref<Entity>) override { co_return; }
    };
    void RegisterTypes(TypeRegistry& r) override {
        ItemsFixture::RegisterTypes(r);
        // The base has already given this name to BP_Probe, which makes the clash.
        r.Attribute<BagPropHandlerAttribute, BP_Other>("BP_Probe");
    }
};

TEST_F(DuplicateHandlerTest, TwoClassesUnderOneNameFailTheRegistry) {
    LogCapture log;
    auto* dispatcher = Scene().AddComponent<BagDispatcher>();
    EXPECT_EQ(log.Count(LogLevel::Error, "duplicate key BP_Probe"), 1);
    // The clash empties the whole registry and not just the disputed name, so BP_SpeedUp is
    // missing as well.
    EXPECT_TRUE(dispatcher->typeDict.empty());
    EXPECT_TRUE(dispatcher->handlers.empty());
}

} // namespace
