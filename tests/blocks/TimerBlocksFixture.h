#pragma once
// The building-block fixture with time: a fake wall clock, the real-time timer service, the time
// scale with its two clocks on the root scene, and the headless host stepping one game frame per
// host frame. Also a byte builder for the save records.
#include "support/ByteBuilder.h"
#include "BlocksTestSupport.h"
#include "blocks/RegisterBlocksTime.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/Game.h"
#include "core/RegisterSave.h"
#include "core/RegisterTime.h"
#include "core/TimeCycleComponent.h"
#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerComponent.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace TimeBlocksTest {

using Bytes = std::vector<uint8_t>;

inline constexpr int64_t Second = 1000;
inline constexpr int64_t Minute = 60 * Second;
inline constexpr int64_t Hour = 60 * Minute;
inline constexpr int64_t Day = 24 * Hour;
// 2023-11-14 22:13:20 UTC, a Tuesday.
inline constexpr int64_t DefaultStart = 1'700'000'000'000;
// 2023-11-13 00:00:00 UTC, a Monday.
inline constexpr int64_t MondayMidnight = 1'699'833'600'000;

using TestSupport::ByteBuilder;

class TimeBlocksFixture : public BlocksTest::BlocksFixture {
protected:
    void SetUp() override {
        Platform::Clock::SetFake(StartUtc());
        Platform::Clock::SetLocalOffset(0);
        log = std::make_unique<Platform::LogCapture>();
        BlocksFixture::SetUp();
        timer = Quarvel::Game::AddSingleton<Quarvel::TimerComponent>();
        host = std::make_unique<Platform::Host>();
        host->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
        timeScale = Scene().AddComponent<Quarvel::TimeScaleComponent>();
    }

    void TearDown() override {
        host.reset();
        BlocksFixture::TearDown();
        log.reset();
        Platform::Clock::UseReal();
    }

    void RegisterTypes(Quarvel::TypeRegistry& r) override {
        BlocksFixture::RegisterTypes(r);
        // Each registration only once, whoever registered it first.
        if (r.Find(std::type_index(typeid(Quarvel::TimeScaleComponent))) == nullptr) Quarvel::RegisterTime(r);
        if (r.Find(std::type_index(typeid(Quarvel::TimeCycleComponent))) == nullptr) r.Entity<Quarvel::TimeCycleComponent>();
        if (r.Find(std::type_index(typeid(Quarvel::WrapRepeatedRestTimer))) == nullptr) Quarvel::RegisterBlocksTime(r);
        Quarvel::RegisterSaveFormats();
        RegisterTestTypes(r);
    }
    virtual void RegisterTestTypes(Quarvel::TypeRegistry&) {}
    virtual int64_t StartUtc() const { return DefaultStart; }

    void Frames(int n, double dt = 1.0 / 60.0) { host->RunFrames(n, dt); }
    // Runs whole seconds of frames, one frame a second.
    void Seconds(int n) { Frames(n, 1.0); }
    void Pause() { Quarvel::TimeScaleComponentSystem::Pause(*timeScale); }
    void Restart() { Quarvel::TimeScaleComponentSystem::Restart(*timeScale); }
    static int64_t FrameTime() { return Quarvel::TimeHelper::ClientFrameTime(); }
    Quarvel::ScaleTimerComponent& Unscaled() { return *timeScale->UnscaleTimerComponent; }
    size_t RegisteredTimers() { return Unscaled().timerActions.size(); }

    // Rebuilds the tables with the asset `name` made of `rows` in place of the shipped one.
    template <class Row>
    void UseRows(const std::string& name, const std::vector<Row>& rows) {
        Quarvel::TableConfigComponent::Instance->tables =
            Quarvel::Tables::Create(TestSupport::ShippedAssetsWith(name, BlocksTest::AssetOf(rows)));
    }

    std::unique_ptr<Platform::LogCapture> log;
    std::unique_ptr<Platform::Host> host;
    Quarvel::TimerComponent* timer = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
};

} // namespace TimeBlocksTest
