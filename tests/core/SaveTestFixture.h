#pragma once
// A temporary save folder per test, and on it a booted core with the save classes, the time scale
// and its clocks, a save I/O component on the root scene linked to its save component, and a fresh
// save, on a fake clock.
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
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace SaveTest {

inline constexpr int64_t T0 = 1767229200000; // 2026-01-01 01:00 UTC

// The save classes, unless the core's registration lists them already.
inline void RegisterSaveOnce(Quarvel::TypeRegistry& r) {
    if (r.Find(std::type_index(typeid(Quarvel::Save))) == nullptr) Quarvel::RegisterSave(r);
}

// The root scene's save I/O component (the root adds it once it knows the class).
inline Quarvel::SaveIOComponent* SaveIOOf(Quarvel::EntityScene& root) {
    if (auto* io = root.GetComponent<Quarvel::SaveIOComponent>()) return io;
    return root.AddComponent<Quarvel::SaveIOComponent>();
}

inline void RegisterForTest(Quarvel::TypeRegistry& r) {
    using namespace Quarvel;
    RegisterSaveOnce(r);
    // The time scale and its clocks, unless the core's registration lists them already.
    if (r.Find(std::type_index(typeid(TimeScaleComponent))) == nullptr) {
        r.Entity<TimeScaleComponent>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentAwakeSystem>();
        r.System<TimeScaleComponentSystem::TimeScaleComponentUpdateSystem>();
        r.Entity<ScaleTimerComponent>();
        r.System<ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem>();
    }
}

// The file store's save folder, a new one for each test (not made yet); faults cleared and the
// folder removed after it.
class SaveFolderTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        // A folder the store has yet to make, inside one that goes with the test.
        scratch.emplace("vorlane-save");
        dir = std::filesystem::path(scratch->Path()) / "save";
        Platform::FileStore::SetSaveFolder(dir.string());
        path = Platform::FileStore::PathOf("SaveFile1.data");
    }
    void TearDown() override {
        Platform::FileStore::ClearFaults();
        scratch.reset();
    }

    Bytes FileBytes(const std::string& file) { return *Platform::FileStore::Read(file); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<TestSupport::TempFolder> scratch;
    std::filesystem::path dir;
    std::string path;
};

// Start-up's part of the save on a booted core, quit and start again on the same folder.
// `registerTypes` adds a test's own classes.
class SaveStartTest : public SaveFolderTest {
protected:
    explicit SaveStartTest(void (*registerTypes)(Quarvel::TypeRegistry&)) : registerTypes_(registerTypes) {}
    void SetUp() override {
        SaveFolderTest::SetUp();
        TestSupport::BootCore(registerTypes_);
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        SaveFolderTest::TearDown();
    }
    Quarvel::EntityScene& RootScene() { return *Quarvel::Root::Instance()->EntityScene(); }
    // The two components, the link, then load or create, as start-up does.
    void StartGame() {
        io = SaveIOOf(RootScene());
        saves = RootScene().AddComponent<Quarvel::SaveComponent>();
        io->SaveComponent = Quarvel::Ref<Quarvel::SaveComponent>(saves);
        Quarvel::SaveIOComponentSystem::LoadOrCreate(*io);
    }
    // Quits and boots again, without starting the game; without the save at quit it is a crash.
    void Reboot(bool saveAtQuit) {
        if (io != nullptr && saveAtQuit) Quarvel::SaveIOComponentSystem::SaveBeforeQuit(*io);
        else if (io != nullptr) io->SaveComponent = nullptr;
        io = nullptr;
        saves = nullptr;
        TestSupport::ShutdownCore();
        TestSupport::BootCore(registerTypes_);
    }
    template <class T>
    T* RootComponent() {
        return RootScene().GetComponent<T>();
    }

    Quarvel::SaveIOComponent* io = nullptr;
    Quarvel::SaveComponent* saves = nullptr;

private:
    void (*registerTypes_)(Quarvel::TypeRegistry&);
};

class SaveFixture : public SaveFolderTest {
protected:
    void SetUp() override {
        using namespace Quarvel;
        SaveFolderTest::SetUp();
        TestSupport::BootCore(RegisterForTest);
        scene = Root::Instance()->EntityScene();
        io = SaveIOOf(*scene);
        saves = scene->AddComponent<SaveComponent>();
        timeScale = scene->AddComponent<TimeScaleComponent>();
        io->SaveComponent = Quarvel::Ref<SaveComponent>(saves);
        SaveIOComponentSystem::LoadOrCreate(*io);
        TimeInfo::Instance()->Update();
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        SaveFolderTest::TearDown();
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
    Quarvel::EntityScene* scene = nullptr;
    Quarvel::SaveIOComponent* io = nullptr;
    Quarvel::SaveComponent* saves = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
};

} // namespace SaveTest
