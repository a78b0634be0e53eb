// Finding units, the health operations, and the unit's transform properties.
#include "CarsTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/UnitFactory.h"
#include "core/CurrentScenesComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Quarvel;
using CarsTest::CarsFixture;
using Platform::Quat;
using Platform::Vec3;

namespace {

using Names = std::vector<std::string>;

// Checks how UnitHelper finds units, changes their health and runs their death and reset, and how
// a unit's transform setters behave. Fighter builds a unit with numerics alone, so the health
// tests do not depend on what the factory adds. Trace lists the events in the order they were
// handled. HoldBeforeDead keeps a death waiting until OpenBeforeDead is called, which lets a test
// look at the scene, or change it, in the middle of Dead.
class UnitHelperTest : public CarsFixture {
protected:
    // A unit with numerics and the given health.
    Unit& Fighter(UnitType type, int32_t hp, int32_t maxHp) {
        Unit* unit = UnitHelper::CreateUnit(Current(), {CarsTest::CarId, type});
        // CreateUnit leaves the type unset, so it is assigned by hand. Dead depends on it, because
        // it treats cars differently from other units.
        unit->unitType = type;
        auto* numeric = unit->AddComponent<NumericComponent>();
        NumericComponentSystem::Set(*numeric, NumericType::MaxHp, maxHp);
        NumericComponentSystem::Set(*numeric, NumericType::Hp, hp);
        return *unit;
    }
    std::string Id(const Unit& unit) { return std::to_string(unit.Id); }
};

TEST_F(UnitHelperTest, GetMyUnitIsNullWhenAnyLinkIsMissing) {
    Unit* player = UnitFactory::CreatePlayer(Current());
    EXPECT_EQ(UnitHelper::GetMyUnit(Client()), player);
    // The search may start at any entity from which the client scene can be reached, not just at
    // the scene itself.
    EXPECT_EQ(UnitHelper::GetMyUnit(*player), player) << "from an entity of the current scene";
    EXPECT_EQ(UnitHelper::GetMyUnit(Root()), nullptr) << "the root scene has no client scene";

    struct Case {
        const char* what;
        std::function<void(UnitHelperTest&)> breakLink;
    };
    // Each entry breaks one link on the way from the client scene to the unit: the player
    // component, its id, the current scene, or the unit component. The second one keeps the
    // component but points it at an id one higher, which no unit has.
    const Case cases[] = {
        {"no player component", [](UnitHelperTest& t) { t.Client().RemoveComponent<PlayerComponent>(); }},
        {"another id", [](UnitHelperTest& t) { t.Player().MyId(t.Player().MyId() + 1); }},
        {"no current scene",
         [](UnitHelperTest& t) { t.Client().GetComponent<CurrentScenesComponent>()->Scene = nullptr; }},
        {"no unit component", [](UnitHelperTest& t) { t.Current().RemoveComponent<UnitComponent>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand so that each case starts with all links whole. Otherwise
        // the first broken link would make every later case pass by itself. The pairs stay
        // balanced, because the framework's own SetUp comes before the loop and its TearDown after
        // it.
        TearDown();
        SetUp();
        UnitFactory::CreatePlayer(Current());
        c.breakLink(*this);
        EXPECT_EQ(UnitHelper::GetMyUnit(Client()), nullptr);
    }
}

TEST_F(UnitHelperTest, LookupsOnASceneWithoutUnitsFindNothing) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    EXPECT_EQ(UnitHelper::Get(Current(), car->Id), car);
    EXPECT_EQ(UnitHelper::Get(Client(), car->Id), nullptr);
    EXPECT_EQ(UnitHelper::GetUnitComponent(Client()), nullptr);
    // Removal looks only in the scene it is given. The client scene has no unit component, so the
    // call does nothing and the car in the current scene lives on.
    UnitHelper::Remove(Client(), car->Id);
    EXPECT_FALSE(car->IsDisposed());
    // A unit that cannot be found counts as dead, even if it is alive in another scene, so the
    // scene passed in matters.
    EXPECT_TRUE(UnitHelper::CheckUnitIsDead(Client(), car->Id));
    // Lookups on such a scene quietly find nothing, but creating has no parent to put the unit
    // under and throws.
    EXPECT_THROW(UnitHelper::CreateUnit(Client(), {CarsTest::CarId, UnitType::Car}), std::logic_error);
    EXPECT_EQ(UnitHelper::GetUnitDocData(Current(), CarsTest::CarId).MoveSpeed, 120);
}

TEST_F(UnitHelperTest, HealthIsCappedAtItsMaximum) {
    Unit& unit = Fighter(UnitType::Obstacle, 40, 80);
    EXPECT_EQ(UnitHelper::GetUnitHp(Current(), unit.Id), 40);
    EXPECT_EQ(UnitHelper::GetUnitMaxHp(Current(), unit.Id), 80);
    EXPECT_FLOAT_EQ(UnitHelper::GetUnitHpProgress(unit), 0.5f);
    // Of the 500 asked for, only 80 is kept, the unit's maximum.
    UnitHelper::SetUnitHp(unit, 500);
    EXPECT_EQ(UnitHelper::GetUnitHp(Current(), unit.Id), 80);
    // There is no lower limit: -3 is stored as it is. Being dead therefore means zero or less, not
    // exactly zero.
    UnitHelper::SetUnitHp(unit, -3);
    EXPECT_EQ(UnitHelper::GetUnitHp(Current(), unit.Id), -3);
    EXPECT_TRUE(UnitHelper::IsUnitDead(&unit));

    // With a maximum of 0 the progress would be 0 divided by 0, so the helper has to answer 0
    // before it divides.
    Unit& noHealth = Fighter(UnitType::Obstacle, 0, 0);
    EXPECT_EQ(UnitHelper::GetUnitHpProgress(noHealth), 0.0f) << "not a number for a unit without health";
}

TEST_F(UnitHelperTest, WhoCountsAsDead) {
    Unit& alive = Fighter(UnitType::Obstacle, 1, 10);
    Unit& zero = Fighter(UnitType::Obstacle, 0, 10);
    // This unit is removed with 5 health left, so its health alone would call it alive. It has to
    // count as dead because it is disposed.
    Unit& gone = Fighter(UnitType::Obstacle, 5, 10);
    // Copied before the removal, since a disposed unit cannot be relied on to keep its Id.
    const int64_t goneId = gone.Id;
    UnitHelper::Remove(Current(), goneId);
    EXPECT_FALSE(UnitHelper::IsUnitDead(&alive));
    EXPECT_TRUE(UnitHelper::IsUnitDead(&zero));
    EXPECT_TRUE(UnitHelper::IsUnitDead(&gone)) << "a disposed unit";
    EXPECT_TRUE(UnitHelper::IsUnitDead(nullptr));
    EXPECT_FALSE(UnitHelper::CheckUnitIsDead(Current(), alive.Id));
    EXPECT_TRUE(UnitHelper::CheckUnitIsDead(Current(), zero.Id));
    EXPECT_TRUE(UnitHelper::CheckUnitIsDead(Current(), goneId));
}

TEST_F(UnitHelperTest, RemoveDeadUnitInListKeepsTheLivingInOrder) {
    const int64_t a = Fighter(UnitType::Obstacle, 1, 10).Id;
    const int64_t b = Fighter(UnitType::Obstacle, 2, 10).Id;
    const int64_t dead = Fighter(UnitType::Obstacle, 0, 10).Id;
    const int64_t missing = dead + 999;
    struct Case {
        std::vector<int64_t> list;
        std::vector<int64_t> expected;
    };
    // In the third case the dead and missing ids go from both ends and the middle, which leaves a
    // and b. In the fourth, two dead ids stand side by side, which would catch a loop that skips
    // an element after erasing one. There b appears twice and stays twice, so living duplicates
    // are not merged.
    const Case cases[] = {
        {{}, {}},
        {{a, b}, {a, b}},
        {{dead, a, missing, b, dead}, {a, b}},
        {{b, dead, dead, a, b}, {b, a, b}},
        {{missing}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> list = c.list;
        UnitHelper::RemoveDeadUnitInList(Current(), list);
        EXPECT_EQ(list, c.expected);
    }
}

TEST_F(UnitHelperTest, DeadWaitsForTheBeforeDeadHandlersThenRemovesAllButCars) {
    Unit& obstacle = Fighter(UnitType::Obstacle, 10, 10);
    const int64_t id = obstacle.Id;
    CarsTest::HoldBeforeDead(true);
    // The task stops at the held handler. By then the health is already 0, so handlers see a dead
    // unit, but the unit is still in the scene for them to use.
    KivTask<> dying = UnitHelper::Dead(Ref<EntityScene>(Current()), id);
    EXPECT_FALSE(dying.IsCompleted());
    EXPECT_EQ(UnitHelper::GetUnitHp(Current(), id), 0);
    EXPECT_EQ(UnitHelper::Get(Current(), id), &obstacle) << "removed before its handlers finished";
    CarsTest::OpenBeforeDead();
    EXPECT_TRUE(dying.IsCompleted());
    EXPECT_EQ(UnitHelper::Get(Current(), id), nullptr);
    // An obstacle gets no "after dead" event, as it is gone by then. The car below stays in the
    // scene and gets one.
    EXPECT_EQ(CarsTest::Trace(), (Names{"before dead " + Id(obstacle), "before dead done " + Id(obstacle)}));

    CarsTest::HoldBeforeDead(false);
    CarsTest::Trace().clear();
    Unit& car = Fighter(UnitType::Car, 10, 10);
    KivTask<> carDying = UnitHelper::Dead(Ref<EntityScene>(Current()), car.Id);
    EXPECT_TRUE(carDying.IsCompleted());
    EXPECT_EQ(UnitHelper::Get(Current(), car.Id), &car) << "a dead car stays";
    // The handler is not held this time, so it writes no "done" line and the task has completed by
    // the time Dead returns.
    EXPECT_EQ(CarsTest::Trace(), (Names{"before dead " + Id(car), "after dead " + Id(car)}));
}

TEST_F(UnitHelperTest, DeadLeavesAUnitAloneThatWentWhileItsHandlersRan) {
    Unit& obstacle = Fighter(UnitType::Obstacle, 10, 10);
    const int64_t id = obstacle.Id;
    CarsTest::HoldBeforeDead(true);
    KivTask<> dying = UnitHelper::Dead(Ref<EntityScene>(Current()), id);
    // Takes the unit away while Dead is still waiting for its handlers, as another death or a
    // scene change could.
    UnitHelper::Remove(Current(), id);
    // The pool may hand the same object out again under a new Id in the meantime.
    Unit& next = Fighter(UnitType::Obstacle, 10, 10);
    // When it goes on, Dead has to look its unit up again by id. A pointer kept across the wait
    // might by now be the new unit, which would then be removed in place of the old one.
    CarsTest::OpenBeforeDead();
    EXPECT_TRUE(dying.IsCompleted());
    EXPECT_EQ(UnitHelper::Get(Current(), next.Id), &next);
}

TEST_F(UnitHelperTest, ResetUnitRestoresFullHealthAndTells) {
    // Starts at 0 of 25, so the reset has to bring a dead unit back and take the value from its
    // maximum.
    Unit& unit = Fighter(UnitType::Car, 0, 25);
    KivTask<> reset = UnitHelper::ResetUnit(Ref<EntityScene>(Current()), unit.Id);
    EXPECT_TRUE(reset.IsCompleted());
    EXPECT_EQ(UnitHelper::GetUnitHp(Current(), unit.Id), 25);
    EXPECT_EQ(CarsTest::Trace(), (Names{"after reset " + Id(unit)}));

    CarsTest::Trace().clear();
    // For an id without a unit the task still completes, so a caller can await it without checking
    // first, and no event is published.
    KivTask<> none = UnitHelper::ResetUnit(Ref<EntityScene>(Current()), unit.Id + 999);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_TRUE(CarsTest::Trace().empty());
}

TEST_F(UnitHelperTest, TheSettersTellTheUnitsScene) {
    // Creating an obstacle publishes nothing, while a car would already have put a scale event
    // into the trace.
    Unit* unit = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Obstacle});
    unit->Position({1, 2, 3});
    unit->Rotation({0, 0, 0, 1});
    unit->LocalScale({2, 2, 2});
    EXPECT_EQ(unit->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(unit->Rotation(), Quat(0, 0, 0, 1));
    EXPECT_EQ(unit->LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(CarsTest::Trace(), (Names{"position " + Id(*unit), "rotation " + Id(*unit), "scale " + Id(*unit)}));
    // The trace holds only ids; this also checks that the events carry the unit itself.
    for (const auto& published : CarsTest::Published()) EXPECT_EQ(published.get(), unit);
}

// Compares each axis on its own with a small tolerance, since turning a vector by a quaternion
// rounds. The text tells which direction was off.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(UnitHelperTest, ForwardTurnsTheUnitToLookAlongTheDirection) {
    Unit* unit = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Obstacle});
    // The rotation of a new unit is all zeros, which leaves directions as they are.
    ExpectNear(unit->Forward(), {0, 0, 1}, "new forward");

    struct Case {
        Vec3 forward;
        Vec3 right;
        Vec3 up;
    };
    // Gives the slanted directions length 1: h squared is 0.5, and two such parts add up to 1.
    const float h = std::sqrt(0.5f);
    // Right is the world's up crossed with forward, and up is forward crossed with right. For
    // forward (1, 0, 0) that gives right (0, 0, -1) and up (0, 1, 0). Straight up or down the
    // first product is zero, so right has to fall back to (1, 0, 0), and up becomes (0, 0, -1) or
    // (0, 0, 1).
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{h, 0, h}, {h, 0, -h}, {0, 1, 0}},
        {{0, h, h}, {1, 0, 0}, {0, h, -h}},
        {{0, -h, h}, {1, 0, 0}, {0, h, h}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, // straight up: no right from the world's up
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << " " << c.forward.y << " " << c.forward.z);
        unit->Forward(c.forward);
        Quat q = unit->Rotation();
        // The rotation has to have length 1. The same unit is turned from case to case, so each
        // result must depend on the new direction alone and not on the rotation before it.
        EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
        ExpectNear(unit->Forward(), c.forward, "forward");
        ExpectNear(unit->Right(), c.right, "right");
        ExpectNear(unit->Up(), c.up, "up");
    }

    CarsTest::Trace().clear();
    Quat before = unit->Rotation();
    // A zero vector has no direction to look along. The unit keeps its last rotation, and nothing
    // is published because nothing changed.
    unit->Forward({0, 0, 0});
    EXPECT_EQ(unit->Rotation(), before);
    EXPECT_TRUE(CarsTest::Trace().empty());
    // A usable direction right afterwards works as before and publishes a single rotation event,
    // so the ignored call left nothing behind.
    unit->Forward({0, 0, 1});
    EXPECT_EQ(CarsTest::Trace(), (Names{"rotation " + Id(*unit)}));
}

} // namespace
