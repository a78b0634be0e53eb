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
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    // The time scale and its clocks, unless the core's registration lists them already.
    if (r.Find(std::type_index(typeid(TimeScaleComponent))) == nullptr) {
        r.Entity<TimeScaleComponent>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentAwakeSystem>();
        r.Entity<ScaleTimerComponent>();
        r.System<ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem>();
    }
}

class SaveTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorlane-savetimer-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        FileStore::SetSaveFolder(dir.string());
        TestSupport::BootCore(RegisterForTest);
        EntityScene& root = *Root::Instance()->EntityScene();
        io = SaveIO(root);
        saves = root.AddComponent<SaveComponent>();
        timeScale = root.AddComponent<TimeScaleComponent>();
        io->SaveComponent = Ref<SaveComponent>(saves);
        SaveIOComponentSystem::LoadOrCreate(*io);
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        FileStore::ClearFaults();
        fs::remove_all(dir);
    }
    ScaleTimerComponent& Clock() { return *timeScale->UnscaleTimerComponent; }
    // The due time of the autosave timer (the clock's one pending timer).
    double DueTime() {
        EXPECT_EQ(Clock().timerActions.size(), 1u);
        for (const auto& [due, ids] : Clock().TimeId)
            for (int64_t id : ids)
                if (id == io->saveTimerId) return due;
        return -1;
    }
    // Moves the device clock and the unscaled clock on by `ms` (no timer is due meanwhile).
    void Advance(int64_t ms) {
        Platform::Clock::Advance(ms);
        TimeInfo::Instance()->Update();
        timeScale->deltaTime = static_cast<float>(ms) / 1000.0f;
        ScaleTimerComponentSystem::Update(Clock(), *timeScale);
    }

    Platform::FakeClockScope fakeClock{T0};
    fs::path dir;
    SaveIOComponent* io = nullptr;
    SaveComponent* saves = nullptr;
    TimeScaleComponent* timeScale = nullptr;
};
} // namespace

TEST_F(SaveTimerTest, StartedOnceOnTheUnscaledClock) {
    EXPECT_FALSE(SaveIOComponentSystem::HasSaveTimer(*io));
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    ASSERT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    int64_t id = io->saveTimerId;
    SaveIOComponentSystem::StartSaveTimer(*io);
    EXPECT_EQ(io->saveTimerId, id);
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
    EXPECT_EQ(DueTime(), static_cast<double>(T0 + 60000));
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*io));
    EXPECT_EQ(static_cast<int64_t>(DueTime()), T0 + 30000 + 60000); // a full period after the save
}

TEST_F(SaveTimerTest, ImmediateSaveWithoutTimerStartsNone) {
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_FALSE(SaveIOComponentSystem::HasSaveTimer(*io));
    EXPECT_TRUE(Clock().timerActions.empty());
}

TEST_F(SaveTimerTest, FailedImmediateSaveKeepsTheAutosave) {
    TimeInfo::Instance()->Update();
    SaveIOComponentSystem::StartSaveTimer(*io);
    Platform::LogCapture log;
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
    EXPECT_TRUE(Clock().timerActions.empty());
    EXPECT_EQ(SaveIOComponent::Instance, nullptr);
}
