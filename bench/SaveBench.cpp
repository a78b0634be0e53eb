// Encoding and decoding the save file: the fresh-start save and a late-game tree of 2,000 saved
// entities. Counters: the file size in bytes and the time per saved entity.
#include "BenchCore.h"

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

namespace {
constexpr int Features = 100;
constexpr int ItemsPerFeature = 19; // 100 + 1,900 = 2,000 saved entities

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

    void AddLateGameTree() {
        world = EntitySceneFactory::CreateScene(2, SceneType::IdlePlay, "World", Root::Instance()->EntityScene());
        for (int f = 0; f < Features; ++f) {
            auto* feature = world->AddChild<BenchFeature>();
            feature->currentId = f;
            for (int i = 0; i < ItemsPerFeature; ++i) feature->AddChild<BenchItem>()->configId = 1000 + i;
            DBComponentSystem::Save(*DBComponent::Instance, feature);
        }
        savedEntities += Features * (1 + ItemsPerFeature);
    }
};

void Encode(benchmark::State& state, bool lateGame) {
    BenchGame game;
    if (lateGame) game.AddLateGameTree();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = PackHelper::Serialize(*game.save);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["entities"] = game.savedEntities;
    state.counters["per_entity"] = benchmark::Counter(game.savedEntities, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}

void Decode(benchmark::State& state, bool lateGame) {
    BenchGame game;
    if (lateGame) game.AddLateGameTree();
    std::vector<uint8_t> file = PackHelper::Serialize(*game.save);
    for (auto _ : state) {
        Ref<Save> read = PackHelper::Deserialize<Save>(file);
        benchmark::DoNotOptimize(read.get());
        read = nullptr;
        Entity::CollectGarbage(); // freeing what was read is part of the cost
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.counters["entities"] = game.savedEntities;
    state.counters["per_entity"] = benchmark::Counter(game.savedEntities, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}

void BM_SaveEncodeFreshStart(benchmark::State& state) { Encode(state, false); }
void BM_SaveDecodeFreshStart(benchmark::State& state) { Decode(state, false); }
void BM_SaveEncodeLateGame(benchmark::State& state) { Encode(state, true); }
void BM_SaveDecodeLateGame(benchmark::State& state) { Decode(state, true); }
} // namespace

BENCHMARK(BM_SaveEncodeFreshStart);
BENCHMARK(BM_SaveDecodeFreshStart);
BENCHMARK(BM_SaveEncodeLateGame);
BENCHMARK(BM_SaveDecodeLateGame);
