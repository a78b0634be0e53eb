// Encoding and decoding the save file with 200, 2,000 and 20,000 saved entities (a late-game tree
// of features with their items on top of the fresh-start save), per saved entity, beside a real
// virtual call measured in the same run. Also reported: the file size in bytes.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/DBComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/PackHelper.h"
#include "core/RegisterSave.h"
#include "core/Save.h"
#include "core/SaveComponent.h"
#include "core/TypeRegistry.h"

#include <benchmark/benchmark.h>

namespace Quarvel {
// Stand-ins for late-game state: features registered in the database, each with saved items.
class BenchFeature final : public Entity {
    KIV_ENTITY(BenchFeature)
public:
    int32_t currentId = 0;
    bool isUnlock = false;
    KIV_SAVED(60101, &BenchFeature::componentsDB, &BenchFeature::currentId, &BenchFeature::childrenDB,
              &BenchFeature::Id, &BenchFeature::isUnlock)
};
class BenchItem final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(BenchItem)
public:
    int32_t configId = 0;
    double price = 0;
    KIV_SAVED(60102, &BenchItem::componentsDB, &BenchItem::configId, &BenchItem::childrenDB, &BenchItem::Id,
              &BenchItem::price)
};
} // namespace Quarvel

using namespace Quarvel;
using BenchSupport::Side;
using BenchSupport::Stopwatch;

namespace {
constexpr int ItemsPerFeature = 19; // a feature and its items: 20 saved entities

struct BenchGame {
    Save* save = nullptr;
    Ref<EntityScene> world;
    int savedEntities = 0;

    BenchGame() {
        BenchCore::Boot([](TypeRegistry& registry) {
            RegisterSave(registry);
            registry.Entity<BenchFeature>();
            registry.Entity<BenchItem>();
            RegisterSaveClasses<BenchFeature, BenchItem>();
        });
        EntityScene& root = *Root::Instance()->EntityScene();
        auto* saves = root.AddComponent<SaveComponent>();
        save = SaveComponentSystem::CreateSave(*saves, 1);
        savedEntities = SaveComponentSystem::AddMissingRootEntities(*saves, *save);
    }
    ~BenchGame() {
        world = nullptr;
        BenchCore::Shutdown();
    }

    // Features with their items until at least `entities` are saved in all.
    void AddLateGameTree(int64_t entities) {
        world = EntitySceneFactory::CreateScene(2, SceneType::IdlePlay, "World", Root::Instance()->EntityScene());
        for (int f = 0; savedEntities < entities; ++f) {
            auto* feature = world->AddChild<BenchFeature>();
            feature->currentId = f;
            for (int i = 0; i < ItemsPerFeature; ++i) feature->AddChild<BenchItem>()->configId = 1000 + i;
            DBComponentSystem::Save(*DBComponent::Instance, feature);
            savedEntities += 1 + ItemsPerFeature;
        }
    }
};

void Report(benchmark::State& state, const BenchGame& game, size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["entities"] = game.savedEntities;
    state.SetLabel("per saved entity; anchor: a virtual call");
}

void BM_SaveEncode(benchmark::State& state) {
    BenchGame game;
    game.AddLateGameTree(state.range(0));
    BenchSupport::IndirectCalls calls = BenchSupport::IndirectCalls::OnPlain(1000);
    size_t bytes = 0;
    Side encode{[&game, &bytes](Stopwatch& watch) {
                    watch.Start();
                    std::vector<uint8_t> file = PackHelper::Serialize(*game.save);
                    watch.Stop();
                    bytes = file.size();
                },
                static_cast<double>(game.savedEntities)};
    BenchSupport::Compare(state, encode, BenchSupport::Timed(calls));
    Report(state, game, bytes);
}

// Freeing what was read is part of the cost.
void BM_SaveDecode(benchmark::State& state) {
    BenchGame game;
    game.AddLateGameTree(state.range(0));
    BenchSupport::IndirectCalls calls = BenchSupport::IndirectCalls::OnPlain(1000);
    std::vector<uint8_t> file = PackHelper::Serialize(*game.save);
    Side decode{[&file](Stopwatch& watch) {
                    watch.Start();
                    Ref<Save> read = PackHelper::Deserialize<Save>(file);
                    benchmark::DoNotOptimize(read.get());
                    read = nullptr;
                    Entity::CollectGarbage();
                    watch.Stop();
                },
                static_cast<double>(game.savedEntities)};
    BenchSupport::Compare(state, decode, BenchSupport::Timed(calls));
    Report(state, game, file.size());
}

void SavedCounts(benchmark::internal::Benchmark* bench) { BenchSupport::AddSizes(bench, {200, 2000, 20000}); }

} // namespace

BENCHMARK(BM_SaveEncode)->Apply(SavedCounts)->UseManualTime();
BENCHMARK(BM_SaveDecode)->Apply(SavedCounts)->UseManualTime();
