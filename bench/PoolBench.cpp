// The scene-object pool's warm path: a fetch of a free instance and its recycle, which reuse the
// instance, its stack, the pooled task and the coroutine frame, so nothing is allocated. Beside a
// real virtual call measured in the same run.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/EntityScene.h"
#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "support/TableAssets.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <benchmark/benchmark.h>


using namespace Quarvel;

namespace {

// Times the fetch of a pooled item followed at once by its recycle, on a core booted with just the
// UI types. The root scene gets the resource component, set up with the loaded keys, and then the
// pool that the fetches go through. A few untimed cycles come first, so that the timed ones find a
// free instance waiting.
void BM_PoolWarmFetchRecycle(benchmark::State& state) {
    Platform::Host host;
    host.Assets().SetRoot(TestSupport::SourceDir() + "/tests/ui/data");
    RegisterUIComponents(Platform::ComponentRegistry::Instance());
    auto* keys = host.CreateNode("Global")->AddComponent<ResourcesReferenceContainer>();
    keys->Load(host.Assets().Root());
    BenchCore::Boot([](TypeRegistry& r) { RegisterUI(r); });
    EntityScene& scene = *Root::Instance()->EntityScene();
    ResourcesComponentSystem::Init(*scene.AddComponent<ResourcesComponent>(), keys);
    Ref<SceneObjectPoolContainer> pool(*scene.AddComponent<SceneObjectPoolContainer>());
    Platform::Node* parent = host.CreateNode("Parent");
    // Each instance goes back before the next fetch, so one is out at a time, as in the timed
    // loop.
    for (int i = 0; i < 3; ++i)
        SceneObjectPoolContainerSystem::Recycle(*pool, SceneObjectPoolContainerSystem::FetchAsync(pool, "ES_Item", parent, false).GetResult());

    constexpr int CyclesPerRound = 1000;
    size_t cycles = 0;
    BenchSupport::Side fetches{[&](BenchSupport::Stopwatch& watch) {
                                   watch.Start();
                                   for (int i = 0; i < CyclesPerRound; ++i) {
                                       KivTask<Platform::Node*> task =
                                           SceneObjectPoolContainerSystem::FetchAsync(pool, "ES_Item", parent, false);
                                       // The result is taken without awaiting, so this relies on
                                       // the fetch having finished within its call.
                                       Platform::Node* node = task.GetResult();
                                       benchmark::DoNotOptimize(node);
                                       // Counted over all rounds and checked at the end: 5 rounds,
                                       // for example, must give 5,000 instances.
                                       if (node != nullptr) ++cycles;
                                       SceneObjectPoolContainerSystem::Recycle(*pool, node);
                                   }
                                   watch.Stop();
                               },
                               CyclesPerRound};
    size_t rounds = BenchSupport::CompareWithVirtualCall(state, fetches);
    if (cycles != rounds * CyclesPerRound) state.SkipWithError("a fetch gave no instance");
    state.SetLabel("per fetch and recycle; anchor: a virtual call");
    // The reference is dropped while the core is still up. The host, a local declared first, is
    // destroyed only after the shutdown, so its nodes outlast the scene that uses them.
    pool = nullptr;
    BenchCore::Shutdown();
}
BENCHMARK(BM_PoolWarmFetchRecycle)->UseManualTime();

} // namespace
