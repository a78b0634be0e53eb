// The car's slots: the world speed, the speed without tap and the income multiplier of a fully
// fitted car read together (they allocate nothing), a board part merged onto a slot, and a slot
// and a cell swapping parts. Counters: reads, merges and swaps a second; allocations per read.
#include "harness/BenchCore.h"

#include "blocks/ItemFactory.h"
#include "blocks/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "platform/FileStore.h"
#include "support/AllocationCounter.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

using namespace Quarvel;

namespace {

struct CarGame {
    CarGame() {
        const auto folder = std::filesystem::temp_directory_path() / "vorlane-equipment-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::FileStore::SetSaveFolder(folder.string());
        BenchCore::Boot(&TestSupport::RegisterMergeGame);
        scenes = TestSupport::StartMergeGame(TestSupport::ShippedAssets());
        car = UnitFactory::CreateUnit(*scenes.current, {101, UnitType::Car});
    }
    ~CarGame() { BenchCore::Shutdown(); }
    EquipSlot& Slot(EquipmentType type) { return *EquipmentSlotComponentSystem::Get(*car->GetComponent<EquipmentComponent>(), type); }
    Item& Make(int32_t id) { return *ItemFactory::CreateItem(*scenes.current, id); }
    MergeGrid& Cell() {
        auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*scenes.player->GetComponent<MergeGridComponent>());
        return *grid;
    }
    TestSupport::MergeGameScenes scenes;
    Unit* car = nullptr;
};

void BM_CarStatReads(benchmark::State& state) {
    CarGame game;
    for (int32_t id : {1012, 2012, 3012, 4004, 5004, 6004, 7004, 8102, 8202, 8302, 8402, 8502})
        EquipSlotSystem::AddItem(game.Slot(ItemHelper::GetItemEquipmentDoc(id)->Type), game.Make(id));
    const int64_t id = game.car->Id;
    EntityScene& scene = *game.scenes.current;
    const auto read = [&] {
        return UnitHelper::GetUnitSpeed(scene, id) + UnitHelper::GetUnitSpeedWithoutTap(scene, id) +
               UnitHelper::GetUnitIncomeMul(scene, id);
    };
    // Counted apart from the timed loop, whose own bookkeeping may allocate, and after a first
    // read that may fill a cache once.
    constexpr int counted = 1000;
    float sum = read();
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < counted; ++i) sum += read();
    const size_t allocated = allocations.Count();
    for (auto _ : state) sum += read();
    benchmark::DoNotOptimize(sum);
    if (allocated != 0) state.SkipWithError("the stat reads allocated");
    if (!(sum > 0)) state.SkipWithError("the reads saw no car");
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/read"] = static_cast<double>(allocated) / counted;
}
BENCHMARK(BM_CarStatReads);

void BM_SlotMerge(benchmark::State& state) {
    CarGame game;
    EquipSlot& slot = game.Slot(EquipmentType::Frame);
    MergeGrid& cell = game.Cell();
    int64_t merges = 0;
    for (auto _ : state) {
        EquipSlotSystem::RemoveItem(slot);
        EquipSlotSystem::AddItem(slot, game.Make(1004));
        GridSystem::AddItem(cell, &game.Make(1004));
        if (EquipmentHelper::Merge(slot, cell)) ++merges;
        if ((merges & 255) == 0) Entity::CollectGarbage();
    }
    if (merges != static_cast<int64_t>(state.iterations())) state.SkipWithError("a merge did not happen");
    state.counters["merges/s"] = benchmark::Counter(static_cast<double>(merges), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlotMerge);

void BM_SlotExchange(benchmark::State& state) {
    CarGame game;
    EquipSlot& slot = game.Slot(EquipmentType::Engine);
    MergeGrid& cell = game.Cell();
    EquipSlotSystem::AddItem(slot, game.Make(2002));
    GridSystem::AddItem(cell, &game.Make(2005));
    int64_t swaps = 0;
    for (auto _ : state)
        if (EquipSlotSystem::Exchange(slot, cell)) ++swaps;
    if (swaps != static_cast<int64_t>(state.iterations())) state.SkipWithError("a swap did not happen");
    state.counters["swaps/s"] = benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlotExchange);

} // namespace
