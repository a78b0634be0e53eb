/*
 * Checks that Invoke picks one handler by argument type and number together, runs it before
 * returning, and passes its result or its exception straight to the caller. The recording timers
 * write to the shared Calls() list, which SetUp empties and the tests read back. Most tests use
 * the table built from RegisterTypes, while the last two hand AddTypes a registry of their own to
 * see which number clashes are refused.
 */
#include "EventTestSupport.h"

#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/InvokeHandler.h"
#include "core/Root.h"
#include "core/TimerCallback.h"
#include "core/TimerInvokeType.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

class Car : public Entity {
    KIV_ENTITY(Car)
};
class SportsCar final : public Car {
    KIV_ENTITY(SportsCar)
};
class Truck final : public Entity {
    KIV_ENTITY(Truck)
};

// The number is a constant written by the handler class, so it tells which class ran and not which
// number was invoked.
struct Received {
    int number = 0;
    Entity* target = nullptr;
};
std::vector<Received>& Calls() {
    static std::vector<Received> calls;
    return calls;
}

class CarCoolDownTimer final : public ATimer<Car> {
protected:
    void Run(Car* self) override { Calls().push_back({TimerInvokeType::CoolDown, self}); }
};
// One class may serve several numbers.
class CarReappearTimer final : public ATimer<Car> {
protected:
    void Run(Car* self) override { Calls().push_back({TimerInvokeType::StageCoolDownReappear, self}); }
};
// Throws without looking at its target, so it can be invoked with a Car, which reaches it as null.
class FailingTimer final : public ATimer<Truck> {
protected:
    void Run(Truck*) override { throw std::runtime_error("timer broke"); }
};
// Exists to claim a number that another class already has; its Run is not needed for that.
class OtherCoolDownTimer final : public ATimer<Truck> {
protected:
    void Run(Truck*) override {}
};

// An invoke handler that is not an AInvokeHandler of its argument type.
class RawTimerInvoke final : public IInvoke {
public:
    // Reporting TimerCallback files this handler under the timers' argument type. The lookup for
    // RawNumber therefore succeeds, and the failure comes afterwards, when the handler found turns
    // out to be of the wrong kind.
    const TypeKey& Type() const override { return TypeKeyOf<TimerCallback>(); }
};

struct PriceQuery {
    int count = 0;
};
struct NobodyTakesThis {};

class PriceQueryHandler final : public AInvokeHandler<PriceQuery, int> {
public:
    int Handle(PriceQuery a) override { return a.count * 10; }
};

constexpr int RawNumber = 5;
// Numbers are counted separately for each argument type, so this one may also be given to a timer,
// as the last test does.
constexpr int PriceNumber = 1;

class EventInvokeTest : public SceneTest {
protected:
    void SetUp() override {
        // The list is a function-local static and outlives each fixture, so calls left by an
        // earlier test must go first.
        Calls().clear();
        SceneTest::SetUp();
    }
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<Car>();
        r.Entity<SportsCar>();
        r.Entity<Truck>();
        r.Invoke<CarCoolDownTimer>(TimerInvokeType::CoolDown);
        r.Invoke<CarReappearTimer>(TimerInvokeType::StageCoolDownReappear);
        r.Invoke<CarReappearTimer>(TimerInvokeType::RaceCoolDownReappear);
        r.Invoke<FailingTimer>(TimerInvokeType::UnitAI);
        r.Invoke<RawTimerInvoke>(RawNumber);
        r.Invoke<PriceQueryHandler>(PriceNumber);
    }

    // The text of what `call` throws; empty when it throws nothing.
    static std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

} // namespace

TEST_F(EventInvokeTest, ATimerTargetOfAnotherClassArrivesAsNull) {
    Car* car = scene->AddChild<Car>();
    SportsCar* sports = scene->AddChild<SportsCar>();
    Truck* truck = scene->AddChild<Truck>();
    struct Case {
        Entity* args;
        Entity* arrives;
    };
    // A SportsCar counts as a Car and arrives unchanged. A Truck does not, yet the handler is
    // still called, with null, just as for a null target. A timer's Run must therefore be ready
    // for null.
    const std::vector<Case> cases = {{car, car}, {sports, sports}, {truck, nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        Calls().clear();
        events->Invoke(TimerInvokeType::CoolDown, TimerCallback{c.args});
        // An assertion and not an expectation, since the lines below index the list.
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0].number, TimerInvokeType::CoolDown);
        EXPECT_EQ(Calls()[0].target, c.arrives);
    }
}

TEST_F(EventInvokeTest, TheHandlerIsChosenByArgumentTypeAndNumber) {
    Car* car = scene->AddChild<Car>();
    events->Invoke(TimerInvokeType::RaceCoolDownReappear, TimerCallback{car});
    events->Invoke(TimerInvokeType::StageCoolDownReappear, TimerCallback{car});
    ASSERT_EQ(Calls().size(), 2u);
    // The first call used RaceCoolDownReappear, but the class serving both numbers records
    // StageCoolDownReappear, which shows that both registrations lead to it.
    EXPECT_EQ(Calls()[0].number, TimerInvokeType::StageCoolDownReappear);
    EXPECT_EQ(Calls()[1].target, car);

    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template arguments. The handler multiplies by 10, so 3 gives 30.
    EXPECT_EQ((events->Invoke<PriceQuery, int>(PriceNumber, PriceQuery{3})), 30);
}

TEST_F(EventInvokeTest, InvokeFailuresReachTheCallerWithTheirTexts) {
    Car* car = scene->AddChild<Car>();
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    // Whole texts are compared. A known argument type with an unused number is reported with that
    // number, while a type that no handler takes is reported by name alone.
    const std::vector<Case> cases = {
        {[&] { events->Invoke(TimerInvokeType::SaiBiTradeAdItemTimer, TimerCallback{car}); },
         "Invoke error: TimerCallback 1243"},
        {[&] { events->Invoke(1, NobodyTakesThis{}); }, "Invoke error: NobodyTakesThis"},
        {[&] { events->Invoke(RawNumber, TimerCallback{car}); }, "Invoke error, not AInvokeHandler: TimerCallback 5"},
        // A handler with a result is not the handler without one, and the other way round.
        {[&] { events->Invoke(PriceNumber, PriceQuery{1}); }, "Invoke error, not AInvokeHandler: PriceQuery 1"},
        {[&] { (void)events->Invoke<TimerCallback, int>(TimerInvokeType::CoolDown, TimerCallback{car}); },
         "Invoke error, not AInvokeHandler: TimerCallback 1229"},
        // Invoke does not catch: the handler's own failure reaches the caller.
        {[&] { events->Invoke(TimerInvokeType::UnitAI, TimerCallback{car}); }, "timer broke"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.text);
    // The call asking CarCoolDownTimer for an int result must fail before Run, or it would have
    // left an entry here.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventInvokeTest, ADuplicateNumberStopsStartUp) {
    TypeRegistry registry;
    RegisterCore(registry);
    registry.Entity<Car>();
    registry.Entity<Truck>();
    registry.Invoke<CarCoolDownTimer>(TimerInvokeType::SaveFile);
    // A different class with the same argument type and number. The error names that pair, not the
    // two classes.
    registry.Invoke<OtherCoolDownTimer>(TimerInvokeType::SaveFile);
    EXPECT_EQ(ErrorOf([&] { events->AddTypes(std::move(registry)); }), "action type duplicate: TimerCallback 100");
}

TEST_F(EventInvokeTest, TheSameNumberForAnotherArgumentTypeIsNoDuplicate) {
    TypeRegistry registry;
    RegisterCore(registry);
    registry.Invoke<CarCoolDownTimer>(PriceNumber);
    // The fixture's own table already holds this handler under this number, so the duplicate check
    // does not count entries from an earlier AddTypes.
    registry.Invoke<PriceQueryHandler>(PriceNumber);
    EXPECT_EQ(ErrorOf([&] { events->AddTypes(std::move(registry)); }), "");
    EXPECT_EQ((events->Invoke<PriceQuery, int>(PriceNumber, PriceQuery{2})), 20);
    events->Invoke(PriceNumber, TimerCallback{});
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].target, nullptr);
}
