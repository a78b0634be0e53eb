// The autosave timer on the unscaled clock: one timer at most, restarted by an immediate save,
// kept when an immediate save fails.
#include "core/EntityScene.h"
#include "core/RegisterSave.h"
#include "core/Save.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quarvel;
using Platform::FileStore;
namespace fs = std::filesystem;

using SaveTest::T0;

namespace {
class SaveTimerTest : public SaveTest::SaveFixture {
protected:
    ScaleTimerComponent& Clock() { return UnscaledClock(); }
    // The due time of the autosave timer (the clock's one pending timer).
    double DueTime() {
        // Not fatal: with more or fewer timers than one the test is marked failed and the search
        // below still runs.
        EXPECT_EQ(Clock().timerActions.size(), 1u);
        for (const auto& [due, ids] : Clock().TimeId)
            for (int64_t id : ids)
                if (id == io->saveTimerId) return due;
        // Reached when no entry carries the component's timer id; -1 matches no expected due time,
        // so the caller's comparison fails as well.
        return -1;
    }
    // Moves the device clock and the unscaled clock on by `ms` (no timer is due meanwhile).
    void Advance(int64_t ms) { Step(ms); }
};
} // namespace

TEST_F(SaveTimerTest, StartedOnceOnTheUnscaledClock) {
    EXPECT_FALSE(SaveIOComponentSystem::HasSaveTimer(*io));
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    ASSERT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    int64_t id = io->saveTimerId;
    // A second start while a timer is pending must change nothing: same id, and still a single
    // timer in DueTime().
    SaveIOComponentSystem::StartSaveTimer(*io);
    EXPECT_EQ(io->saveTimerId, id);
    // Exact comparison works, since T0 + 60000 = 1767229260000 is far below 2^53 and a double
    // holds it without rounding.
    EXPECT_EQ(DueTime(), static_cast<double>(T0 + 60000));
    EXPECT_TRUE(timeScale->ScaleTimerComponent->timerActions.empty());

    SaveIOComponentSystem::StopSaveTimer(*io);
    EXPECT_FALSE(SaveIOComponentSystem::HasSaveTimer(*io));
    EXPECT_TRUE(Clock().timerActions.empty());
}

TEST_F(SaveTimerTest, ImmediateSaveRestartsTheRunningPeriod) {
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    Advance(30000);
    // Half the period has passed, yet the due time is an absolute moment and stays where the start
    // put it.
    EXPECT_EQ(DueTime(), static_cast<double>(T0 + 60000));
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    // That is T0 + 90000 instead of T0 + 60000. DueTime() also expects a single timer, so the old
    // one must be gone.
    EXPECT_EQ(static_cast<int64_t>(DueTime()), T0 + 30000 + 60000); // a full period after the save
}

TEST_F(SaveTimerTest, ImmediateSaveWithoutTimerStartsNone) {
    // The fixture starts no timer, so this save has none to restart and must not bring one to
    // life.
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_FALSE(SaveIOComponentSystem::HasSaveTimer(*io));
    EXPECT_TRUE(Clock().timerActions.empty());
}

TEST_F(SaveTimerTest, FailedImmediateSaveKeepsTheAutosave) {
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    Platform::LogCapture log;
    // Set after the timer is started, so the fault meets the immediate save's write.
    FileStore::FailNextWrite();
    EXPECT_THROW(SaveIOComponentSystem::SaveImmediate(*io), std::exception);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "IO "), 1);
    EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    EXPECT_EQ(DueTime(), static_cast<double>(T0 + 60000));
}

TEST_F(SaveTimerTest, DisposingTheComponentStopsTheTimer) {
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    io->Dispose();
    // The clock belongs to the time scale, which is still alive here, so a timer left behind would
    // outlast its component.
    EXPECT_TRUE(Clock().timerActions.empty());
    EXPECT_EQ(SaveIOComponent::Instance, nullptr);
}
