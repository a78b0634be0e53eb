/*
 * Tests how a numeric change reaches the watcher objects registered for its key. The fixtures mark
 * classes with NumericWatcherAttribute, NumericWatcherComponent creates one watcher for each mark
 * and keeps them by key in allWatchers, and a published change then runs the list of its key. The
 * test watchers append to one shared call list, which the assertions read as names and keys. The
 * remaining tests cover a second Init, removal of the component, and a marked class that is no
 * watcher.
 */
#include "../BlocksTestSupport.h"
#include "blocks/values/NumericType.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "core/Root.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

struct Call {
    std::string watcher;
    int32_t key;
    int64_t newValue;
    const void* object;
};
// A function-local static is created on first use and outlives a single test, so SetUp has to
// clear it.
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// The letter makes each alias a distinct class with the same body, so each can carry its own
// registration and be told apart by dynamic_cast.
template <char Name>
class Watcher final : public INumericWatcher {
public:
    void Run(const NumericChange& change) override {
        Calls().push_back({std::string(1, Name), change.numericType, change.newValue, this});
    }
};
using WatcherA = Watcher<'A'>;
using WatcherB = Watcher<'B'>;
using WatcherC = Watcher<'C'>;
using WatcherTwice = Watcher<'T'>;

class WatcherThrows final : public INumericWatcher {
public:
    void Run(const NumericChange&) override {
        // The call is recorded before the throw, so the list shows that this watcher was reached.
        // It records key 0, which Names turns into X0.
        Calls().push_back({"X", 0, 0, this});
        throw std::runtime_error("gem watcher broke");
    }
};

class NotAWatcher final : public Object {};

// The watchers of this file's classes, in order; the game registers its own besides.
std::vector<const INumericWatcher*> TestWatchers(const std::vector<NumericWatcherInfo>& list) {
    std::vector<const INumericWatcher*> own;
    for (const NumericWatcherInfo& info : list) {
        const INumericWatcher* w = info.numericWatcher.get();
        if (dynamic_cast<const WatcherA*>(w) || dynamic_cast<const WatcherB*>(w) || dynamic_cast<const WatcherC*>(w) ||
            dynamic_cast<const WatcherTwice*>(w) || dynamic_cast<const WatcherThrows*>(w))
            own.push_back(w);
    }
    return own;
}

class NumericWatcherTest : public BlocksTest::BlocksFixture {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        BlocksFixture::RegisterTypes(r);
        // These lines fix the expected order: A, Throws, Twice, C for Gem and B, Twice for Speed.
        // Moving one changes the call lists and the indexes used in the tests.
        r.Attribute<NumericWatcherAttribute, WatcherA>(NumericType::Gem);
        r.Attribute<NumericWatcherAttribute, WatcherB>(NumericType::Speed);
        r.Attribute<NumericWatcherAttribute, WatcherThrows>(NumericType::Gem);
        r.Attribute<NumericWatcherAttribute, WatcherTwice>(NumericType::Gem);
        r.Attribute<NumericWatcherAttribute, WatcherC>(NumericType::Gem);
        r.Attribute<NumericWatcherAttribute, WatcherTwice>(NumericType::Speed);
    }
    void SetUp() override {
        Calls().clear();
        BlocksFixture::SetUp();
        NewPlayer(false);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : Calls()) names.push_back(c.watcher + std::to_string(c.key));
        return names;
    }
};

TEST_F(NumericWatcherTest, AChangeReachesTheWatchersOfItsKeyOnlyInRegistrationOrder) {
    Platform::LogCapture log;
    NumericComponentSystem::Set(Numeric(), NumericType::Gem, 30);
    // The throwing watcher is logged once; the ones after it still run.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A2002", "X0", "T2002", "C2002"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "gem watcher broke"), 1);
    EXPECT_EQ(NumericComponentSystem::GetByKey(Numeric(), NumericType::Gem), 30);

    Calls().clear();
    // The base is written, but the watchers get the final's key, 1003, and its value 40.
    NumericComponentSystem::Set(Numeric(), NumericType::SpeedBase, int64_t{40});
    EXPECT_EQ(Names(), (std::vector<std::string>{"B1003", "T1003"}));
    EXPECT_EQ(Calls()[1].newValue, 40);

    // A key without watchers, and a part key (only its final is announced).
    Calls().clear();
    NumericComponentSystem::Set(Numeric(), NumericType::Hp, 5);
    NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Speed, 99);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(NumericWatcherTest, AClassWithTwoAttributesIsMadeTwice) {
    // This is a reference to the live map, so it also shows the lists that the second Init builds.
    const auto& all = NumericWatcherComponent::Instance->allWatchers;
    ASSERT_EQ(TestWatchers(all.at(NumericType::Gem)).size(), 4u);
    ASSERT_EQ(TestWatchers(all.at(NumericType::Speed)).size(), 2u);
    EXPECT_FALSE(all.contains(NumericType::Hp));
    const INumericWatcher* gemTwice = TestWatchers(all.at(NumericType::Gem))[2];
    const INumericWatcher* speedTwice = TestWatchers(all.at(NumericType::Speed))[1];
    EXPECT_NE(dynamic_cast<const WatcherTwice*>(gemTwice), nullptr);
    EXPECT_NE(dynamic_cast<const WatcherTwice*>(speedTwice), nullptr);
    EXPECT_NE(gemTwice, speedTwice);

    // Init starts again from nothing.
    NumericWatcherComponentSystem::Init(*NumericWatcherComponent::Instance);
    // Still 4, not 8: the old lists are dropped before the watchers are made again.
    EXPECT_EQ(TestWatchers(all.at(NumericType::Gem)).size(), 4u);
}

TEST_F(NumericWatcherTest, TheInstanceGoesWithItsComponent) {
    NumericWatcherComponent* watchers = RootScene().GetComponent<NumericWatcherComponent>();
    EXPECT_EQ(NumericWatcherComponent::Instance, watchers);
    // Removing the component must reset the static Instance, or later changes would go through a
    // pointer to a removed component.
    RootScene().RemoveComponent<NumericWatcherComponent>();
    EXPECT_EQ(NumericWatcherComponent::Instance, nullptr);

    // A change without the watcher component is an error in the log, not a crash.
    Platform::LogCapture log;
    NumericComponentSystem::Set(Numeric(), NumericType::Gem, 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "NumericWatcherComponent"), 1);
    EXPECT_TRUE(Calls().empty());
}

// A separate fixture keeps the unsuitable class out of the other tests, where it would make Init
// fail.
class NumericWatcherCastTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        RegisterBlocks(r);
        r.Attribute<NumericWatcherAttribute, NotAWatcher>(NumericType::Gem);
    }
};

TEST_F(NumericWatcherCastTest, AMarkedClassThatIsNoWatcherFailsInit) {
    Platform::LogCapture log;
    auto* watchers = Root::Instance()->EntityScene()->AddComponent<NumericWatcherComponent>();
    // During AddComponent the failure ends as one log entry naming the class; a direct Init call
    // lets the exception through.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "NotAWatcher"), 1);
    EXPECT_THROW(NumericWatcherComponentSystem::Init(*watchers), std::runtime_error);
}

} // namespace
