// The unit AI on a fake clock, the moves and the target list.
#include "../UnitsTestSupport.h"

#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipmentComponent.h"
#include "cars/dormant/MoveComponent.h"
#include "cars/dormant/SkillComponent.h"
#include "cars/dormant/TargetComponent.h"
#include "cars/dormant/UnitAIComponent.h"
#include "cars/dormant/UnitAIComponentDispatcher.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using UnitsTest::AICheckResults;
using UnitsTest::AIStarted;
using Platform::Vec3;

namespace {

// Runs the unit AI, the moves and the target list on a clock that the tests advance by frames or
// seconds. For the AI, AICheckResults() sets what each handler's check answers and AIStarted()
// records each execution with its token, so a test changes an answer, lets a tick pass and reads
// what started or was cancelled. Rows and dispatcher have to be in place before a unit is made, as
// the factory builds the handlers and starts the timer. The move tests check the distance covered
// inside a call apart from the wait that follows it.
class UnitAITest : public UnitsTest::UnitsFixture {
protected:
    // Returns the component the factory added. The row has to name a programme: with 0 the factory
    // adds no component and there would be nothing to refer to.
    UnitAIComponent& AICar(int32_t aiRow = UnitsTest::AIRow) {
        UseTestRows(aiRow);
        Current().AddComponent<UnitAIComponentDispatcher>();
        Unit* car = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Car});
        return *car->GetComponent<UnitAIComponent>();
    }
    std::vector<std::string> StartedNames() {
        std::vector<std::string> names;
        for (const auto& s : AIStarted()) names.push_back(s.name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(UnitAITest, TheFirstApplyingConfigurationRunsAndAHigherOneTakesOverAtTheNextTick) {
    UnitAIComponent& ai = AICar();
    ASSERT_GT(ai.timer, 0) << "the factory starts it";
    ASSERT_EQ(ai.handlers.size(), 2u);

    // An answer of 0 means the configuration applies and 1 that it does not. AI_First has no entry
    // yet and does not run, so the check falls through to the second.
    AICheckResults()["AI_Second"] = 0;
    Seconds(1);
    ASSERT_EQ(StartedNames(), Names{"AI_Second"});
    EXPECT_EQ(ai.current, 2);
    // Kept apart from the component, whose token is replaced when the next configuration takes
    // over.
    std::shared_ptr<KivCancellationToken> second = AIStarted().back().token;

    Seconds(3);
    EXPECT_EQ(StartedNames(), Names{"AI_Second"}) << "the same configuration applying again starts once";
    EXPECT_FALSE(second->IsDispose());

    AICheckResults()["AI_First"] = 0;
    // Thirty frames of 1/60 s are half a second, which is short of the 1000 ms interval. The next
    // thirty complete it, and the tick makes the switch.
    Frames(30);
    EXPECT_EQ(StartedNames(), Names{"AI_Second"}) << "only a tick switches";
    Frames(30);
    ASSERT_EQ(StartedNames(), (Names{"AI_Second", "AI_First"}));
    EXPECT_TRUE(second->IsDispose()) << "the running execution is cancelled before the next starts";
    EXPECT_EQ(ai.current, 1);
    EXPECT_EQ(ai.cancellationToken, AIStarted().back().token);

    // With no configuration applying, a tick changes neither current nor the token, so the last
    // execution runs on until another applies or Stop is called.
    AICheckResults()["AI_First"] = 1;
    AICheckResults()["AI_Second"] = 1;
    Seconds(2);
    EXPECT_EQ(AIStarted().size(), 2u) << "nothing applying starts nothing";
    EXPECT_FALSE(AIStarted().back().token->IsDispose()) << "and leaves the running one";
    EXPECT_EQ(ai.current, 1);
}

TEST_F(UnitAITest, StartTwiceMakesOneTimerAndStopThenStartANewOne) {
    UnitAIComponent& ai = AICar();
    // Counted while the component's own timer is running, which is why one less is expected after
    // Stop.
    const size_t before = Unscaled().timerActions.size();
    const int64_t first = ai.timer;
    UnitAIComponentSystem::Start(ai);
    EXPECT_EQ(ai.timer, first);
    EXPECT_EQ(Unscaled().timerActions.size(), before);

    AICheckResults()["AI_First"] = 0;
    Seconds(1);
    ASSERT_EQ(AIStarted().size(), 1u);
    UnitAIComponentSystem::Stop(ai);
    EXPECT_EQ(ai.timer, 0);
    EXPECT_EQ(ai.current, 0);
    EXPECT_TRUE(AIStarted().back().token->IsDispose()) << "stop cancels the execution";
    EXPECT_EQ(Unscaled().timerActions.size(), before - 1);
    Seconds(2);
    EXPECT_EQ(AIStarted().size(), 1u) << "a stopped component does not check";

    // Stop has set current back to 0, so AI_First counts as new at the next tick and starts a
    // second time. Were current still 1, it would be taken for the one already running.
    UnitAIComponentSystem::Start(ai);
    EXPECT_GT(ai.timer, 0);
    EXPECT_NE(ai.timer, first);
    Seconds(1);
    EXPECT_EQ(AIStarted().size(), 2u);
}

TEST_F(UnitAITest, AComponentWhoseLoadFailedStillChecksWithTheHandlersMadeBeforeTheFailure) {
    struct Case {
        const char* what;
        int32_t row;
        bool dispatcher;
        size_t handlers;
    };
    // The broken row has one usable name before the unknown one, so one handler is kept. Without a
    // registry no name can be resolved and the list stays empty.
    const Case cases[] = {
        {"a name without a class", UnitsTest::BrokenAIRow, true, 1},
        {"no live registry", UnitsTest::AIRow, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Done by hand so that each case gets a fresh world; the second case in particular must
        // not find the first one's registry.
        TearDown();
        SetUp();
        // Leaves out what the set-up itself may have logged, so the count below belongs to the
        // making of this unit.
        log.Clear();
        UseTestRows(c.row);
        if (c.dispatcher) Current().AddComponent<UnitAIComponentDispatcher>();
        Unit* car = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Car});
        expectedErrors = 1;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
        auto* ai = car->GetComponent<UnitAIComponent>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->handlers.size(), c.handlers);
        EXPECT_EQ(ai->timeInterval, 1000);
        EXPECT_GT(ai->timer, 0) << "it checks every second all the same";
        AICheckResults()["AI_First"] = 0;
        Seconds(1);
        // Every handler that was made can start: AI_First in the first case, none in the second,
        // where the tick finds nothing to check.
        EXPECT_EQ(AIStarted().size(), c.handlers);
    }
}

TEST_F(UnitAITest, TheFactoryAndTheHealthOperationsDriveTheAI) {
    UseTestRows(0);
    Current().AddComponent<UnitAIComponentDispatcher>();
    Unit* plain = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Car});
    EXPECT_EQ(plain->GetComponent<UnitAIComponent>(), nullptr) << "AIId 0 names no programme";
    EXPECT_EQ(plain->GetComponent<TargetComponent>(), nullptr) << "only a loaded car gets targets";

    // Replaces the rows for units made from here on; the plain car above keeps having no AI.
    UseTestRows(UnitsTest::AIRow);
    Unit* car = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Car});
    UnitCacheHelper::UpdateComponents(*car);
    const int64_t carId = car->Id;
    auto* ai = car->GetComponent<UnitAIComponent>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->configId, UnitsTest::AIRow);

    auto* numeric = car->GetComponent<NumericComponent>();
    NumericComponentSystem::Set(*numeric, NumericType::MaxHp, 10);
    NumericComponentSystem::Set(*numeric, NumericType::Hp, 10);
    // Neither call is awaited and no frame runs before its check, so the timer has to be stopped,
    // or started again, in the part that runs at once.
    UnitHelper::SetDead(Ref<EntityScene>(Current()), carId).Coroutine();
    EXPECT_EQ(ai->timer, 0) << "death stops it";
    UnitHelper::ResetUnit(Ref<EntityScene>(Current()), carId).Coroutine();
    EXPECT_GT(ai->timer, 0) << "a reset starts it again";

    Unit* obstacle = UnitFactory::CreateUnit(Current(), {UnitsTest::PlainUnitId, UnitType::Obstacle});
    obstacle->AddComponent<SkillComponent>(std::vector<int32_t>{});
    NumericComponentSystem::Set(*obstacle->AddComponent<NumericComponent>(), NumericType::MaxHp, 10);
    // Held through a Ref, because the obstacle's death disposes the component and the checks below
    // still read it.
    Ref<UnitAIComponent> obstacleAI(obstacle->GetComponent<UnitAIComponent>());
    ASSERT_TRUE(obstacleAI);
    UnitHelper::Dead(Ref<EntityScene>(Current()), obstacle->Id).Coroutine();
    EXPECT_TRUE(obstacleAI->IsDisposed());
    EXPECT_EQ(obstacleAI->timer, 0);

    RebootWithRows();
    // The new scene needs its registry before the car is loaded, as the load makes the AI handlers
    // again and starts the timer.
    Current().AddComponent<UnitAIComponentDispatcher>();
    Unit* loaded = UnitFactory::LoadUnit(Current(), carId, UnitType::Car);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetComponent<TargetComponent>(), nullptr);
    EXPECT_TRUE(loaded->GetComponent<TargetComponent>()->canBeDetected);
    ASSERT_NE(loaded->GetComponent<UnitAIComponent>(), nullptr);
    EXPECT_GT(loaded->GetComponent<UnitAIComponent>()->timer, 0);
}

// The move tests share one car whose world speed is checked first, so that the distances they
// expect can be written as plain numbers.
class MoveTest : public UnitsTest::UnitsFixture {
protected:
    // A new car: three empty base slots at the base speed of 15, no tap, so 45 a second and
    // 0.75 a frame of 1/60 s. Its numeric Speed (120) is not the world speed.
    Ref<MoveComponent> Mover() {
        Unit* unit = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
        // Holds the premise of the tests below: 3 slots x 15 = 45. If the slots or the base speed
        // change, this fails before the distances do.
        EXPECT_EQ(UnitHelper::GetUnitSpeed(Current(), unit->Id), 45.0f);
        Frames(1); // a frame delta for the moves to read
        return Ref<MoveComponent>(unit->AddComponent<MoveComponent>());
    }
    Unit& UnitOf(MoveComponent& move) { return *move.GetParent<Unit>(); }
};

TEST_F(MoveTest, AShortDirectionWaitsOneClockUpdateWithoutMoving) {
    Ref<MoveComponent> move = Mover();
    struct Case {
        Vec3 direction;
        bool moves;
    };
    // The limit is a length of 0.1, and 0.1 itself still moves. The first direction is about 0.07
    // long and stays below it. The last is 5 long and moves no further than the third, so the
    // length does not scale the step.
    const Case cases[] = {{{0.05f, 0, 0.05f}, false}, {{0, 0, 0}, false}, {{0, 0, 0.1f}, true}, {{3, 0, 4}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        const Vec3 from = UnitOf(*move).Position();
        KivTask<> step = MoveComponentSystem::MoveDirection(move, c.direction, nullptr);
        EXPECT_FALSE(step.IsCompleted()) << "it waits for the clock";
        // Read before a frame has passed: the unit moves inside the call, and what remains of the
        // task is the wait for the next clock update.
        const Vec3 moved = UnitOf(*move).Position() - from;
        if (c.moves) EXPECT_NEAR(moved.Length(), 0.75f, 1e-3f) << "speed 45 over 1/60 s";
        else EXPECT_EQ(moved, Vec3{});
        Frames(1);
        EXPECT_TRUE(step.IsCompleted());
    }
}

TEST_F(MoveTest, TheStepFollowsTheCarsSlots) {
    Ref<MoveComponent> move = Mover();
    Unit& unit = UnitOf(*move);
    // A part of speed share 3: 45 x (3 + 1) = 180 a second, 3 a frame.
    const int32_t part = CarsTest::FastPartId;
    Item* item = ItemFactory::CreateItem(Current(), part);
    EquipSlot* slot = EquipmentSlotComponentSystem::Get(*unit.GetComponent<EquipmentComponent>(),
                                                        ItemHelper::GetItemEquipmentDoc(part)->Type);
    ASSERT_NE(slot, nullptr);
    // The slot is filled after the MoveComponent was made, so the longer step shows that the speed
    // is taken from the slots when moving and not stored beforehand.
    ASSERT_TRUE(EquipSlotSystem::AddItem(*slot, *item));
    const Vec3 from = unit.Position();
    KivTask<> step = MoveComponentSystem::MoveDirection(move, Vec3{1, 0, 0}, nullptr);
    EXPECT_NEAR(unit.Position().x - from.x, 3.0f, 1e-3f);
    Frames(1);
    EXPECT_TRUE(step.IsCompleted());
}

TEST_F(MoveTest, MoveToPosEndsAfterTheStepBelowOneTenthAndAtOnceWhenCancelled) {
    Ref<MoveComponent> move = Mover(); // 0.75 a frame
    UnitOf(*move).Position(Vec3{0, 0, 0});
    KivTask<> toPos = MoveComponentSystem::MoveToPos(move, Vec3{2.3f, 0, 0}, nullptr);
    // Offsets before the steps: 2.3, 1.55, 0.8, 0.05; the last is too short to move the unit,
    // and below 0.1 it ends the loop after its wait.
    for (int frame = 0; frame < 3; ++frame) {
        // Checked before the frame runs, because the call has already made the first step: 0.75,
        // then 1.5, then 2.25.
        EXPECT_NEAR(UnitOf(*move).Position().x, 0.75f * static_cast<float>(frame + 1), 1e-4f) << "frame " << frame;
        Frames(1);
    }
    EXPECT_FALSE(toPos.IsCompleted());
    Frames(1);
    EXPECT_TRUE(toPos.IsCompleted());
    // The unit rests 0.05 short of the target; it is not set onto 2.3 at the end.
    EXPECT_NEAR(UnitOf(*move).Position().x, 2.25f, 1e-4f);

    auto cancelled = std::make_shared<KivCancellationToken>();
    cancelled->Cancel();
    const Vec3 before = UnitOf(*move).Position();
    // A token cancelled beforehand ends the move before its first step, so the task is complete at
    // once and the position is untouched.
    KivTask<> none = MoveComponentSystem::MoveToPos(move, Vec3{5, 0, 0}, cancelled);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_EQ(UnitOf(*move).Position(), before);

    auto token = std::make_shared<KivCancellationToken>();
    KivTask<> running = MoveComponentSystem::MoveToPos(move, Vec3{5, 0, 0}, token);
    // The unit is at 3.0 after the call, then at 3.75 and 4.5. With 0.5 still to go the loop
    // cannot have ended by itself, so its end comes from the cancelling.
    Frames(2);
    token->Cancel();
    EXPECT_TRUE(running.IsCompleted()) << "cancelling cuts the wait and ends the loop";
}

TEST_F(MoveTest, MoveAndMoveAlongAxisStepTowardTheTarget) {
    Ref<MoveComponent> move = Mover();
    UnitOf(*move).Position(Vec3{1, 1, 1});
    // The offset is 10 along z alone, so the whole step of 0.75 goes there, from 1 to 1.75.
    KivTask<> step = MoveComponentSystem::Move(move, Vec3{1, 1, 11}, nullptr);
    EXPECT_NEAR(UnitOf(*move).Position().z, 1.75f, 1e-3f);
    Frames(1);
    // The target lies 49 away in x and 21 below in y. The full 0.75 goes into y, from 1 to 0.25,
    // and x stays at 1 although its offset is the larger one.
    KivTask<> axis = MoveComponentSystem::MoveAlongAxis(move, Vec3{50, -20, 50}, nullptr);
    EXPECT_NEAR(UnitOf(*move).Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(UnitOf(*move).Position().y, 0.25f, 1e-3f);
    Frames(1);
    EXPECT_TRUE(step.IsCompleted() && axis.IsCompleted());
}

TEST_F(UnitAITest, HasTargetOnlyForATargetThatIsThereAndAlive) {
    UseTestRows(0);
    auto* targets = Fighter(5, 5).AddComponent<TargetComponent>();
    Unit& live = Fighter(5, 5);
    Unit& dead = Fighter(0, 5);
    Unit& disposed = Fighter(5, 5);
    // Read before the unit is disposed, so that the list can name a unit that is no longer there.
    const int64_t disposedId = disposed.Id;
    disposed.Dispose();
    struct Case {
        const char* what;
        std::vector<int64_t> list;
        bool has;
    };
    // The first entry alone decides: a dead unit in front gives false although a live one follows,
    // and a live one in front gives true.
    const Case cases[] = {
        {"empty list", {}, false},
        {"dead target", {dead.Id, live.Id}, false},
        {"disposed target", {disposedId}, false},
        {"live target", {live.Id, dead.Id}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        targets->targetList = c.list;
        EXPECT_EQ(TargetComponentSystem::HasTarget(*targets), c.has);
    }
    // The list may hold an id twice. ContainsUnit looks past the first entry and does not ask
    // whether the unit is alive; RemoveUnit takes one occurrence and keeps the order of the rest.
    targets->targetList = {live.Id, dead.Id, live.Id};
    EXPECT_TRUE(TargetComponentSystem::ContainsUnit(*targets, dead.Id));
    TargetComponentSystem::RemoveUnit(*targets, live.Id);
    EXPECT_EQ(targets->targetList, (std::vector<int64_t>{dead.Id, live.Id})) << "the first occurrence goes";
    TargetComponentSystem::Clear(*targets);
    // An empty list gives a null target, which callers have to expect.
    EXPECT_EQ(TargetComponentSystem::Target(*targets), nullptr);
}

} // namespace
