// Switching the shown map between the idle world, the chapter map and the drag strip once each
// was visited: a hide and a show of kept objects, with the camera placed, beside a virtual call.
// It must load nothing and allocate nothing.
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "stages/MapHelper.h"

#include <benchmark/benchmark.h>

using namespace Quarvel;

namespace {

constexpr int32_t Maps[] = {1, 3, 2}; // the world, the chapter map, the drag strip

class MapGame {
public:
    MapGame() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    }
    MapGame(const MapGame&) = delete;
    MapGame& operator=(const MapGame&) = delete;

    // False when an entry did not end within its call (a load) or failed.
    bool Enter(int32_t id) {
        KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(*current), id);
        if (!entered.IsCompleted()) return false;
        entered.GetResult();
        return true;
    }
    size_t Roots() { return game_.Host().Roots().size(); }

    EntityScene* current = nullptr;

private:
    BenchSupport::BootedGame game_{"vorlane-map-bench"};
};

void BM_SwitchVisitedMaps(benchmark::State& state) {
    MapGame game;
    if (game.current == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int32_t id : Maps) game.Enter(id); // the first visits
    const size_t roots = game.Roots();
    bool ok = true;
    size_t allocations = 0;
    constexpr int SwitchesPerRound = 3 * 30;
    BenchSupport::Side switches{[&](BenchSupport::Stopwatch& watch) {
                                    watch.Start();
                                    for (int i = 0; i < SwitchesPerRound / 3; ++i)
                                        for (int32_t id : Maps) ok = game.Enter(id) && ok;
                                    watch.Stop();
                                    allocations += watch.Allocations();
                                },
                                SwitchesPerRound};
    BenchSupport::CompareWithVirtualCall(state, switches);
    if (!ok) state.SkipWithError("a visited map loaded again");
    if (game.Roots() != roots) state.SkipWithError("a visited map was made again");
    if (allocations != 0) state.SkipWithError("a switch allocated");
    state.SetLabel("per switch between the world, chapter map and drag strip, all visited; anchor: a virtual call");
}
BENCHMARK(BM_SwitchVisitedMaps)->UseManualTime();

} // namespace
