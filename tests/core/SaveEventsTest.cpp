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
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <typeindex>
#include <unistd.h>

using namespace Quarvel;
using Platform::FileStore;
namespace fs = std::filesystem;

namespace {
// The root scene's save I/O component (the root adds it once it knows the class).
SaveIOComponent* SaveIO(EntityScene& root) {
    if (auto* io = root.GetComponent<SaveIOComponent>()) return io;
    return root.AddComponent<SaveIOComponent>();
}

constexpr int64_t T0 = 1767229200000; // 2026-01-01 01:00 UTC

void RegisterForTest(TypeRegistry& r) {
    if (r.Find(std::type_index(typeid(Save))) == nullptr) RegisterSave(r); // unless the core lists it
    if (r.Find(std::type_index(typeid(TimeScaleComponent))) == nullptr) {
        r.Entity<TimeScaleComponent>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentAwakeSystem>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentUpdateSystem>();
        r.Entity<ScaleTimerComponent>();
        r.System<ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem>();
    }
}

class SaveEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorlane-saveevents-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        FileStore::SetSaveFolder(dir.string());
        path = FileStore::PathOf("SaveFile1.data");
        TestSupport::BootCore(RegisterForTest);
        scene = Root::Instance()->EntityScene();
        io = SaveIO(*scene);
        saves = scene->AddComponent<SaveComponent>();
        timeScale = scene->AddComponent<TimeScaleComponent>();
        io->SaveComponent = Ref<SaveComponent>(saves);
        SaveIOComponentSystem::LoadOrCreate(*io);
        TimeInfo::Instance()->Update();
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        FileStore::ClearFaults();
        fs::remove_all(dir);
    }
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
        for (int i = 0; i < count; ++i) {
            Platform::Clock::Advance(ms);
            TimeInfo::Instance()->Update();
            timeScale->deltaTime = static_cast<float>(ms) / 1000.0f;
            ScaleTimerComponentSystem::Update(*timeScale->UnscaleTimerComponent, *timeScale);
        }
    }

    Platform::FakeClockScope fakeClock{T0};
    fs::path dir;
    std::string path;
    std::vector<uint8_t> lastSeen;
    EntityScene* scene = nullptr;
    SaveIOComponent* io = nullptr;
    SaveComponent* saves = nullptr;
    TimeScaleComponent* timeScale = nullptr;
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
