/*
 * Checks the time-scale component's starting state, how pausing holds the frame time still, and
 * when a refresh event is published. A handler registered by the fixture records each event in
 * file-level variables, which the tests read afterwards. Pausing blocks the refresh, and
 * restarting publishes one itself.
 */
#include "TimerTestFixture.h"

#include "core/AEvent.h"
#include "core/EventSystemEvents.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using namespace TimerTest;

namespace {

// Only the handler's type is registered, so the tests have no instance to ask and the results go
// through these globals. SetUp clears them, or counts would carry over between tests.
int g_refreshes = 0;
EntityScene* g_refreshScene = nullptr;

class TimeScaleRefreshCount final : public AEvent<TimeScaleRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, TimeScaleRefreshEvent) override {
        ++g_refreshes;
        g_refreshScene = &scene;
        co_return;
    }
};

class TimeScaleComponentTest : public TimeFixture {
protected:
    void SetUp() override {
        g_refreshes = 0;
        g_refreshScene = nullptr;
        TimeFixture::SetUp();
    }
    void RegisterHandlers(TypeRegistry& r) override { r.Event<TimeScaleRefreshCount>(); }
};

} // namespace

TEST_F(TimeScaleComponentTest, AwakeMakesTheInstanceItsTwoClocksAndThePauseSource) {
    EXPECT_EQ(TimeScaleComponent::Instance, timeScale);
    EXPECT_FALSE(timeScale->isTimePause);
    EXPECT_EQ(timeScale->timeScaleValue, 1.0f);
    EXPECT_EQ(timeScale->timeScaleMultiValue, 1.0f);
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(unscaled, nullptr);
    EXPECT_NE(scaled, unscaled);
    EXPECT_FALSE(scaled->useUnscaleTime);
    EXPECT_TRUE(unscaled->useUnscaleTime);
    EXPECT_EQ(scaled->Parent(), timeScale);
    EXPECT_EQ(scaled->awakeTime, static_cast<double>(FrameTime()));

    // Paused, the frame loop skips the singletons: the frame time stands still.
    Frames(1);
    int64_t frameTime = FrameTime();
    // One frame at 60 per second is about 16.67 ms.
    EXPECT_FLOAT_EQ(TimeScaleComponentSystem::GetDeltaTimeMS(*timeScale), 1000.0f / 60.0f);
    Pause();
    Frames(10);
    EXPECT_EQ(FrameTime(), frameTime);
    Restart();
    Frames(1);
    EXPECT_GT(FrameTime(), frameTime);
}

TEST_F(TimeScaleComponentTest, RefreshPublishesOnTheComponentsSceneUnlessPaused) {
    Pause();
    TimeScaleComponentSystem::RefreshTimeScale(*timeScale);
    EXPECT_EQ(g_refreshes, 0);
    Restart();
    // The single event comes from Restart; the refresh asked for during the pause was dropped, not
    // queued, or there would be two.
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(g_refreshScene, Root::Instance()->EntityScene());
    EXPECT_EQ(TimeScaleComponentSystem::CalculateTimeScaleMultiValue(*timeScale), 1.0f);
}
