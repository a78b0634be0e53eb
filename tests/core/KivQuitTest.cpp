// The quit ends every wait before anything goes, and what waited stops at its wait: nothing
// after the wait runs, whether the routine waited on a clock, on the real-time service, on a
// waiting place, on an event's handlers or on several tasks at once.
#include "TimerTestFixture.h"

#include "core/AEvent.h"
#include "core/EntityEventSystem.h"
#include "core/FrameAllocator.h"
#include "core/KivCancellationToken.h"
#include "core/KivQuit.h"
#include "core/KivTaskHelper.h"
#include "core/ObjectWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using namespace TimerTest;

namespace {

// What ran after a wait, in order.
std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// A routine as the game writes them: it waits, then goes on with its work.
KivVoid ThenRun(KivTask<> wait, std::string name) {
    co_await std::move(wait);
    Ran().push_back(name);
}
KivVoid ThenRunPlace(KivTask<Wait_RateShow> wait, std::string name) {
    co_await std::move(wait);
    Ran().push_back(name);
}
// A routine that catches everything to tidy up and passes the failure on; it notes whether the
// root scene still stood when its wait ended.
KivTask<> Tidying(KivTask<> wait) {
    try {
        co_await std::move(wait);
    } catch (...) {
        const bool standing = Root::Instance() != nullptr && Root::Instance()->EntityScene() != nullptr;
        Ran().push_back(standing ? "tidied" : "tidied after the teardown");
        throw;
    }
    Ran().push_back("after tidying");
}

struct LongEvent {};
class LongEventWaits final : public AEvent<LongEvent> {
protected:
    KivTask<> Run(EntityScene&, LongEvent) override {
        co_await ScaleTimerComponentSystem::WaitAsync(TimeScaleComponent::Instance->ScaleTimerComponent, 5000);
        Ran().push_back("handler");
    }
};

class KivQuitTest : public TimeFixture {
protected:
    void SetUp() override {
        Ran().clear();
        frames = FrameAllocator::LiveBlocks();
        TimeFixture::SetUp();
    }
    void TearDown() override {
        TimeFixture::TearDown();
        EXPECT_EQ(FrameAllocator::LiveBlocks(), frames) << "a routine still waits";
    }
    void RegisterHandlers(TypeRegistry& r) override { r.Event<LongEventWaits>(); }

    KivTask<> Scaled(int64_t ms, KivCancellationTokenRef token = nullptr) {
        return ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(scaled), ms, token);
    }

    size_t frames = 0;
};

TEST_F(KivQuitTest, TheQuitEndsEveryWaitAndNothingAfterAWaitRuns) {
    KivCancellationToken token;
    Ref<ObjectWait> place(Root::Instance()->EntityScene()->AddComponent<ObjectWait>());
    ThenRun(Scaled(5000), "scaled");
    ThenRun(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(unscaled), 5000, &token), "unscaled");
    ThenRun(timer->WaitAsync(5000, &token), "real time");
    ThenRunPlace(ObjectWaitSystem::Wait<Wait_RateShow>(place, &token), "place");
    std::vector<KivTask<>> pair;
    pair.push_back(Scaled(100));
    pair.push_back(Scaled(9000));
    ThenRun(KivTaskHelper::WaitAll(std::move(pair)), "all");
    KivTask<> handlers = EntityEventSystem::Instance()->PublishAsync(*Root::Instance()->EntityScene(), LongEvent{});
    ThenRun(std::move(handlers), "publisher");
    ThenRun(Tidying(Scaled(5000)), "tidy caller");
    place = nullptr;
    Frames(30); // the 100 ms wait of the pair ends; the rest still wait
    ASSERT_TRUE(Ran().empty());

    Game::Close();
    EXPECT_EQ(Ran(), std::vector<std::string>{"tidied"});
    EXPECT_EQ(log->Count(Platform::LogLevel::Error), 0);
    token.Cancel(); // the ended waits withdrew their cancel actions
    EXPECT_EQ(Ran().size(), 1u);
}

TEST_F(KivQuitTest, AWaitBegunOnceTheQuitHasBegunEndsAtOnce) {
    Ref<ScaleTimerComponent> clock(scaled);
    Ref<ObjectWait> place(Root::Instance()->EntityScene()->AddComponent<ObjectWait>());
    // Begun by an action that runs with the quit, while the clocks still stand.
    KivCancellationToken::Handle late = KivQuit::Add([clock, place] {
        ThenRun(ScaleTimerComponentSystem::WaitAsync(clock, 1000), "clock");
        ThenRun(ScaleTimerComponentSystem::WaitAsync(clock, 0), "no time");
        ThenRunPlace(ObjectWaitSystem::Wait<Wait_RateShow>(place), "place");
    });
    ASSERT_TRUE(late);
    Game::Close();
    EXPECT_TRUE(clock->timerActions.empty()) << "no timer is filed for it";
    ThenRun(timer->WaitAsync(1000), "after the quit");
    EXPECT_TRUE(Ran().empty());
    EXPECT_TRUE(KivQuit::IsQuitting());
    EXPECT_FALSE(KivQuit::Add([] {})) << "nothing is filed once the quit has begun";
    EXPECT_EQ(log->Count(Platform::LogLevel::Error), 0);
}

TEST_F(KivQuitTest, ANewGameIsNoLongerQuittingAndWaitsEndAsBefore) {
    Game::Close();
    ASSERT_TRUE(KivQuit::IsQuitting());
    TimeFixture::TearDown();
    TimeFixture::SetUp();
    EXPECT_FALSE(KivQuit::IsQuitting());
    ThenRun(Scaled(100), "scaled");
    Frames(10);
    EXPECT_EQ(Ran(), std::vector<std::string>{"scaled"});
}

} // namespace
