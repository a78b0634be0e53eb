// The drag race on the host's fixed step: a whole race of the player shifting at the green
// centre against the bot, reported in simulated seconds per wall second (goal: 10,000 or more on
// one core); and one steady step of a race under way, which allocates nothing (a run that sees an
// allocation reports an error), beside a real virtual call measured in the same run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "race/RaceHelper.h"
#include "race/RacerInput.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "tables/rows/RaceRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace Quarvel;

constexpr double GoalSimulatedPerWall = 10000;
constexpr int StepsPerRound = 100;

DocStageConfig Config() {
    DocStageConfig c;
    c.GearStartList = {0.55f, 0.45f, 0.5f, 0.52f, 0.55f, 0.58f, 0.6f};
    c.OrangeFirstRange = c.GreenRange = c.OrangeSecondRange = 0.1f;
    c.GearGreenMul = 0.9f;
    c.GearRangeList = {0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f};
    c.ShiftColorTimeDict = {{ShiftType::Orange, 2.4f}, {ShiftType::Green, 1.8f}, {ShiftType::Red, 3.2f}, {ShiftType::None, 3.2f}};
    c.GearSpeedUpTimeList = {0.6f, 0.8f, 1.f, 1.2f, 1.4f, 1.6f};
    c.GearStartPositionList = {0.f, 0.2f, 0.25f, 0.28f, 0.3f, 0.32f, 0.35f};
    c.GuildStartPosition = 0.3f;
    c.AiTimeMul = 1.15f;
    return c;
}

class CentreDriver final : public Platform::Behaviour {
public:
    CentreDriver() { executionOrder = -1; }
    TrackCarController* car = nullptr;
    const DocStageConfig* cfg = nullptr;
    void FixedUpdate() override {
        if (!car->IsPlaying() || RaceHelper::IsMaxGear(car->currentGear)) return;
        const float needle = car->GetTurnValue();
        if (needle >= RaceHelper::GetGreenCenterValue(*cfg, car->currentGear))
            car->Gear(RaceHelper::GetShiftGearType(*cfg, needle, car->currentGear));
    }
};

struct Race {
    TrackCarController* player = nullptr;
    TrackCarController* bot = nullptr;
    TrackRaceManager* manager = nullptr;

    void Build(Platform::Host& host, const DocStageConfig& cfg, float track, uint32_t seed) {
        host.CreateNode("Global")->AddComponent<RacerInput>();
        player = host.CreateNode("Player")->AddComponent<TrackCarController>();
        bot = host.CreateNode("Opponent")->AddComponent<TrackCarController>();
        manager = host.CreateNode("SimpleRaceManager")->AddComponent<TrackRaceManager>();
        auto* driver = host.CreateNode("Driver")->AddComponent<CentreDriver>();
        driver->car = player;
        driver->cfg = &cfg;
        player->SetData(TrackCarData{&cfg, 60, false, track, true});
        bot->SetData(TrackCarData{&cfg, 60, true, track, true});
        manager->InitCars(*player, *bot, seed);
        manager->FinishTime();
    }
};

void BM_DragRaceWhole(benchmark::State& state) {
    Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
    const DocStageConfig cfg = Config();
    double simulated = 0, wall = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        // The host's set-up and teardown are left out: the figure is the race itself, from the
        // cars' initialisation to the second crossing.
        Platform::Host host;
        Race race;
        const auto start = std::chrono::steady_clock::now();
        race.Build(host, cfg, 800, seed++);
        while (!(race.player->isFinished && race.bot->isFinished)) {
            host.RunFrames(1, Platform::Host::FixedDeltaTime());
            simulated += Platform::Host::FixedDeltaTime();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    const double rate = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_wall_s"] = rate;
    state.counters["goal"] = GoalSimulatedPerWall;
    if (!BenchSupport::SmokeRun() && rate < GoalSimulatedPerWall)
        state.SkipWithError(("below the goal: " + std::to_string(rate) + " simulated seconds per wall second").c_str());
    state.SetLabel("a whole race over 800 (its host made beforehand), green-centre shifts against the bot");
    Platform::SetLogSink({});
}
BENCHMARK(BM_DragRaceWhole)->UseManualTime();

void BM_DragRaceSteadyStep(benchmark::State& state) {
    Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
    const DocStageConfig cfg = Config();
    {
        Platform::Host host;
        Race race;
        race.Build(host, cfg, 1e9f, 3); // a track no round reaches the end of
        host.RunFrames(1500, Platform::Host::FixedDeltaTime()); // warm: every gear reached
        BenchSupport::Side steps{[&host](BenchSupport::Stopwatch& watch) {
                                     watch.Start();
                                     host.RunFrames(StepsPerRound, Platform::Host::FixedDeltaTime());
                                     watch.Stop();
                                 },
                                 StepsPerRound};
        BenchSupport::CompareWithVirtualCall(state, steps);
        if (state.counters["allocs"] != 0) state.SkipWithError("a race step allocated");
        if (race.player->currentGear != 6 || race.bot->currentGear != 6) state.SkipWithError("the cars did not reach top gear");
        state.SetLabel("per fixed step of a race under way: two cars, the ranking; anchor: a virtual call");
    }
    Platform::SetLogSink({});
}
BENCHMARK(BM_DragRaceSteadyStep)->UseManualTime();

} // namespace
