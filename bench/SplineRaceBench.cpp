// One fixed step of the series test race under way: two racers driven by their AI drivers, three
// obstacle cars, the pads and the gems along the spline, on the booted game (a frame of one step).
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "platform/AssetStore.h"
#include "platform/Node.h"
#include "race/Race.h"
#include "race/series/RaceCarAI.h"
#include "race/series/RaceCarController.h"
#include "race/RaceComponent.h"
#include "race/series/SplineRaceManager.h"
#include "race/series/TouchRacerInput.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Quarvel;

// Gives null when the template does not load, so a missing asset shows up as a null node.
Platform::Node* Instantiate(Platform::Host& host, const char* path, Platform::Node* parent) {
    auto* tpl = host.Assets().Load<Platform::Template>(path);
    return tpl == nullptr ? nullptr : host.Assets().Instantiate(*tpl, parent);
}

// The set-up runs once, before any timing: the race comes from the booted game's current scene,
// while the track, cars and obstacle prototype are instantiated here and handed to the manager.
void BM_SplineRaceStep(benchmark::State& state) {
    BenchSupport::BootedGame game("vorlane-spline-race-bench");
    Platform::Host& host = game.Host();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
    auto* races = current != nullptr ? current->GetComponent<RaceComponent>() : nullptr;
    Race* race = races != nullptr ? RaceComponentSystem::GetCurrent(*races) : nullptr;
    Platform::Node* track = Instantiate(host, "ui/objects/Maps/SeriesTrack", nullptr);
    // SkipWithError only marks the run as failed and does not leave the function, hence the
    // return.
    if (race == nullptr || track == nullptr) {
        state.SkipWithError("no series race or no test track");
        return;
    }
    host.CreateNode("RaceInput")->AddComponent<TouchRacerInput>();
    auto* manager = track->Find("SimpleRaceManager")->GetComponent<SplineRaceManager>();
    manager->FirstFinisherEndsRace = false; // laps on for as long as the benchmark runs
    auto* player = Instantiate(host, "ui/objects/Race/Car", track)->GetComponent<RaceCarController>();
    auto* bot = Instantiate(host, "ui/objects/Race/Car", track)->GetComponent<RaceCarController>();
    // The prototype is switched off so that it does not take part in the race itself; the manager
    // gets it as its only obstacle template.
    Platform::Node* prototype = Instantiate(host, "ui/objects/Race/Obstacle", track);
    prototype->SetActive(false);
    manager->obstacleTemplates = {prototype};
    // Loading comes first because the padding below repeats the first loaded obstacle unit until
    // there are three: one loaded unit is pushed twice more. It needs at least one entry in the
    // list.
    RaceSystem::LoadUnit(*race);
    while (race->obstaclesUnitList.size() < 3) race->obstaclesUnitList.push_back(race->obstaclesUnitList.front());
    manager->InitCars(*race, *player, *bot, 5);
    manager->StartRace();
    // These coroutines are started without being awaited; the frames run below carry them on, so
    // the obstacle count is checked only after those frames.
    for (int i = 0; i < 3; ++i)
        SplineRaceManager::InitObstacles(Platform::Handle<SplineRaceManager>(manager), track->Find("Obstacle_1/SpawnPoint"), 3).Coroutine();
    game.Frames(150); // the count-down and the items' placing
    // The player's car is handed to its AI driver too, since no one steers it here.
    player->ai->Active = true;
    // A race with fewer obstacles or no gems would give a figure for lighter work than the label
    // states.
    if (!manager->IsRacing() || manager->obstacleList.size() != 3 || manager->gemItemList.empty()) {
        state.SkipWithError("the race did not start with its obstacles and gems");
        return;
    }
    constexpr int StepsPerRound = 20;
    size_t allocations = 0;
    // A round times 20 frames, each advanced by exactly one fixed delta, and the count passed with
    // it makes the result per frame.
    BenchSupport::Side steps{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 for (int i = 0; i < StepsPerRound; ++i) host.RunFrames(1, Platform::Host::FixedDeltaTime());
                                 watch.Stop();
                                 allocations += watch.Allocations();
                             },
                             StepsPerRound};
    BenchSupport::CompareWithVirtualCall(state, steps);
    // Checked after the measurement, as rounds timed past the race's end would not have measured
    // racing.
    if (!manager->IsRacing()) state.SkipWithError("the race ended while it was measured");
    // Summed over every round run, not per frame; allocations are reported here and do not fail
    // the run.
    state.counters["allocs_total"] = static_cast<double>(allocations);
    state.SetLabel("per frame of one fixed step: 2 racers, 3 obstacles, " + std::to_string(manager->gemItemList.size()) +
                   " gems; anchor: a virtual call");
}
BENCHMARK(BM_SplineRaceStep)->UseManualTime();

} // namespace
