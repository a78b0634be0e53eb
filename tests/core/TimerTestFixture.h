#pragma once
// A booted core with the time-scale component in the root scene, the real-time timer service,
// a fake wall clock and the headless host driving frames (every host frame runs one game frame).
#include "core/EntityScene.h"
#include "core/Game.h"
#include "core/KivTask.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerComponent.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/CoreFixture.h"

#include <memory>

namespace TimerTest {

inline constexpr int64_t StartUtc = 1'700'000'000'000; // a fixed wall clock (2023-11-14 22:13:20 UTC)
inline constexpr double Frame = 1.0 / 60.0;

class TimeFixture : public TestSupport::CoreTest {
protected:
    void SetUp() override {
        Platform::Clock::SetFake(StartUtc);
        Platform::Clock::SetLocalOffset(0);
        log = std::make_unique<Platform::LogCapture>();
        TestSupport::CoreTest::SetUp();
        timer = Quarvel::Game::AddSingleton<Quarvel::TimerComponent>();
        host = std::make_unique<Platform::Host>();
        host->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
        timeScale = Quarvel::Root::Instance()->EntityScene()->AddComponent<Quarvel::TimeScaleComponent>();
        scaled = timeScale->ScaleTimerComponent.get();
        unscaled = timeScale->UnscaleTimerComponent.get();
    }

    void TearDown() override {
        host.reset();
        TestSupport::CoreTest::TearDown();
        log.reset();
        Platform::Clock::UseReal();
    }

    void RegisterTypes(Quarvel::TypeRegistry& r) override {
        Quarvel::RegisterTime(r);
        RegisterHandlers(r);
    }
    virtual void RegisterHandlers(Quarvel::TypeRegistry&) {}

    void Frames(int n, double dt = Frame) { host->RunFrames(n, dt); }
    void Pause() { Quarvel::TimeScaleComponentSystem::Pause(*timeScale); }
    void Restart() { Quarvel::TimeScaleComponentSystem::Restart(*timeScale); }
    static int64_t FrameTime() { return Quarvel::TimeHelper::ClientFrameTime(); }

    std::unique_ptr<Platform::LogCapture> log;
    std::unique_ptr<Platform::Host> host;
    Quarvel::TimerComponent* timer = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
    Quarvel::ScaleTimerComponent* scaled = nullptr;
    Quarvel::ScaleTimerComponent* unscaled = nullptr;
};

// A routine that records when its wait ended: the host frame and whether it was cancelled.
struct WaitRecord {
    bool done = false;
    int64_t frame = -1;
    bool cancelled = false;
};

} // namespace TimerTest
