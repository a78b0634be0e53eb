#pragma once
// A booted core with the save classes, the time scale and its clocks, a save I/O component on the
// root scene linked to its save component, and a fresh save in a temporary folder, on a fake clock.
#include "core/EntityScene.h"
#include "core/RegisterSave.h"
#include "core/Root.h"
#include "core/Save.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <unistd.h>

namespace SaveTest {

inline constexpr int64_t T0 = 1767229200000; // 2026-01-01 01:00 UTC

inline void RegisterForTest(Quarvel::TypeRegistry& r) {
    using namespace Quarvel;
    if (r.Find(std::type_index(typeid(Save))) == nullptr) RegisterSave(r); // unless the core lists it
    // The time scale and its clocks, unless the core's registration lists them already.
    if (r.Find(std::type_index(typeid(TimeScaleComponent))) == nullptr) {
        r.Entity<TimeScaleComponent>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentAwakeSystem>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentUpdateSystem>();
        r.Entity<ScaleTimerComponent>();
        r.System<ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem>();
    }
}

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Quarvel;
        dir = std::filesystem::temp_directory_path() /
              ("vorlane-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Platform::FileStore::SetSaveFolder(dir.string());
        path = Platform::FileStore::PathOf("SaveFile1.data");
        TestSupport::BootCore(RegisterForTest);
        scene = Root::Instance()->EntityScene();
        // The root adds the save I/O component once it knows the class.
        io = scene->GetComponent<SaveIOComponent>();
        if (io == nullptr) io = scene->AddComponent<SaveIOComponent>();
        saves = scene->AddComponent<SaveComponent>();
        timeScale = scene->AddComponent<TimeScaleComponent>();
        io->SaveComponent = Quarvel::Ref<SaveComponent>(saves);
        SaveIOComponentSystem::LoadOrCreate(*io);
        TimeInfo::Instance()->Update();
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        Platform::FileStore::ClearFaults();
        std::filesystem::remove_all(dir);
    }
    Quarvel::ScaleTimerComponent& UnscaledClock() { return *timeScale->UnscaleTimerComponent; }
    // One frame of `ms`: the device clock, the frame time and the unscaled clock move on.
    void Step(int64_t ms) {
        Platform::Clock::Advance(ms);
        Quarvel::TimeInfo::Instance()->Update();
        timeScale->deltaTime = static_cast<float>(ms) / 1000.0f;
        Quarvel::ScaleTimerComponentSystem::Update(UnscaledClock(), *timeScale);
    }

    Platform::FakeClockScope fakeClock{T0};
    std::filesystem::path dir;
    std::string path;
    Quarvel::EntityScene* scene = nullptr;
    Quarvel::SaveIOComponent* io = nullptr;
    Quarvel::SaveComponent* saves = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
};

} // namespace SaveTest
