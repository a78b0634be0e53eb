// What triggers a save: the autosave timer every 60 s of unpaused time, losing focus, pausing.
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/RegisterSave.h"
#include "core/Save.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SaveIOComponentHandlers.h"
#include "core/ScaleTimerComponent.h"
#include "core/SettingComponent.h"
#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Quarvel;
using Platform::FileStore;
namespace fs = std::filesystem;

using SaveTest::T0;

namespace {
class SaveEventsTest : public SaveTest::SaveFixture {
protected:
    // Changes the settings so the next write differs from what is on disk.
    void Touch() { scene->GetComponent<SettingComponent>()->languageType += 1; }
    bool Written() {
        auto now = FileStore::Read(path);
        bool changed = now && *now != lastSeen;
        if (now) lastSeen = *now;
        return changed;
    }
    // Frames of `ms` each, moving the device clock with them.
    void Frames(int count, int64_t ms) {
        for (int i = 0; i < count; ++i) Step(ms);
    }

    std::vector<uint8_t> lastSeen;
};
} // namespace

TEST_F(SaveEventsTest, AutosaveEverySixtySecondsOfUnpausedTime) {
    Written();
    SaveIOComponentSystem::StartSaveTimer(*io);
    Touch();
    Frames(59, 1000);
    EXPECT_FALSE(Written());
    Frames(1, 1000);
    EXPECT_TRUE(Written()); // 60 s

    Touch();
    timeScale->isTimePause = true; // the unscaled clock stands still while paused
    Frames(120, 1000);
    EXPECT_FALSE(Written());
    timeScale->isTimePause = false;
    Frames(59, 1000);
    EXPECT_FALSE(Written());
    Frames(1, 1000);
    EXPECT_TRUE(Written());
}

TEST_F(SaveEventsTest, FailedAutosaveKeepsTheTimerAndTheOldFile) {
    SaveIOComponentSystem::StartSaveTimer(*io);
    Written();
    Touch();
    Platform::LogCapture log;
    FileStore::FailNextWrite();
    Frames(60, 1000);
    EXPECT_FALSE(Written());
    EXPECT_GE(log.Count(Platform::LogLevel::Error, "IO "), 1);
    EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    Frames(60, 1000);
    EXPECT_TRUE(Written()); // the next period writes
}

TEST_F(SaveEventsTest, FocusLossAndPauseSaveAtOnceAndRestartThePeriod) {
    auto* events = EntityEventSystem::Instance();
    SaveIOComponentSystem::StartSaveTimer(*io);
    Written();

    struct Case {
        const char* what;
        std::function<void()> publish;
        bool saves;
    };
    std::vector<Case> cases{
        {"focus lost", [&] { events->Publish(*scene, AppFocusEvent{false}); }, true},
        {"focus back", [&] { events->Publish(*scene, AppFocusEvent{true}); }, false},
        {"paused", [&] { events->Publish(*scene, AppPauseEvent{true}); }, true},
        {"resumed", [&] { events->Publish(*scene, AppPauseEvent{false}); }, false},
    };
    for (const Case& c : cases) {
        Frames(20, 1000);
        Touch();
        c.publish();
        EXPECT_EQ(Written(), c.saves) << c.what;
        EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io)) << c.what;
    }
    // Saves at 20 s (focus lost) and 60 s (paused) each restarted the period: nothing was written
    // at 80 s, and the next autosave comes at 120 s.
    Touch();
    Frames(39, 1000);
    EXPECT_FALSE(Written());
    Frames(1, 1000);
    EXPECT_TRUE(Written());
}

TEST_F(SaveEventsTest, AutosaveHandlerTakesOnlyTheSaveComponent) {
    Written();
    Touch();
    SaveFileTimer timer;
    timer.Handle(TimerCallback{saves}); // another class arrives as null: nothing
    EXPECT_FALSE(Written());
    timer.Handle(TimerCallback{io});
    EXPECT_TRUE(Written());
}
