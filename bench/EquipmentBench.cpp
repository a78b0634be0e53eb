// The car's slots: the world speed, the speed without tap and the income multiplier of a fully
// fitted car read together (they allocate nothing), a board part merged onto a slot, and a slot
// and a cell swapping parts. Each beside a real virtual call measured in the same run.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "platform/FileStore.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

using namespace Quarvel;

namespace {

// Boots the merge game with one car and times three uses of its equipment slots: reading stats,
// merging, and swapping with a board cell. Each benchmark builds its own CarGame, prepares slots
// and cells through its helpers, and hands a round of work to the comparison, which calls it
// repeatedly on the same game. State therefore carries over between rounds, and each round must
// leave the slot and cell fit for the next. A sum or count gathered along the way is checked at
// the end, so a figure whose work did not happen becomes an error.
struct CarGame {
    CarGame() {
        // The folder's name is fixed, so what an earlier run left there is deleted before the game
        // starts on it.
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
    // Needs a free cell on the board; both callers ask for theirs before they place any part.
    MergeGrid& Cell() {
        auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*scenes.player->GetComponent<MergeGridComponent>());
        return *grid;
    }
    TestSupport::MergeGameScenes scenes;
    Unit* car = nullptr;
};

void BM_CarStatReads(benchmark::State& state) {
    CarGame game;
    // Each part's slot comes from its own item row, so the list needs only ids.
    for (int32_t id : {1012, 2012, 3012, 4004, 5004, 6004, 7004, 8102, 8202, 8302, 8402, 8502})
        EquipSlotSystem::AddItem(game.Slot(ItemHelper::GetItemEquipmentDoc(id)->Type), game.Make(id));
    const int64_t id = game.car->Id;
    EntityScene& scene = *game.scenes.current;
    // The getters take the scene and the car's id rather than the car, so whatever lookup they do
    // is timed too.
    const auto read = [&] {
        return UnitHelper::GetUnitSpeed(scene, id) + UnitHelper::GetUnitSpeedWithoutTap(scene, id) +
               UnitHelper::GetUnitIncomeMul(scene, id);
    };
    constexpr int ReadsPerRound = 1000;
    // Runs on over all rounds; only its sign is checked, so lost float precision does not matter.
    float sum = 0;
    BenchSupport::Side reads{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 for (int i = 0; i < ReadsPerRound; ++i) sum += read();
                                 watch.Stop();
                             },
                             ReadsPerRound};
    BenchSupport::CompareWithVirtualCall(state, reads);
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sum);
    // The comparison fills this counter, so the check has to come after it.
    if (state.counters["allocs"] != 0) state.SkipWithError("the stat reads allocated");
    // Written as a negation so that a NaN sum fails as well.
    if (!(sum > 0)) state.SkipWithError("the reads saw no car");
    state.SetLabel("per read of the three stats; anchor: a virtual call");
}
BENCHMARK(BM_CarStatReads)->UseManualTime();

void BM_SlotMerge(benchmark::State& state) {
    CarGame game;
    EquipSlot& slot = game.Slot(EquipmentType::Frame);
    MergeGrid& cell = game.Cell();
    constexpr int MergesPerRound = 256;
    size_t merges = 0;
    BenchSupport::Side round{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 for (int i = 0; i < MergesPerRound; ++i) {
                                     // Takes off the part the previous pass merged, so that each
                                     // pass starts from an empty slot and merges the same pair,
                                     // 1004 with 1004.
                                     EquipSlotSystem::RemoveItem(slot);
                                     EquipSlotSystem::AddItem(slot, game.Make(1004));
                                     GridSystem::AddItem(cell, &game.Make(1004));
                                     // The loop never clears the cell itself: the next pass relies
                                     // on the merge having taken the cell's part.
                                     if (EquipmentHelper::Merge(slot, cell)) ++merges;
                                 }
                                 // Collected inside the timing, once per 256 merges, so freeing
                                 // the used-up parts counts towards the figure.
                                 Entity::CollectGarbage();
                                 watch.Stop();
                             },
                             MergesPerRound};
    size_t rounds = BenchSupport::CompareWithVirtualCall(state, round);
    // The count spans every round: 10 rounds must give exactly 2560 merges.
    if (merges != rounds * MergesPerRound) state.SkipWithError("a merge did not happen");
    state.SetLabel("per part made and merged onto a slot; anchor: a virtual call");
}
BENCHMARK(BM_SlotMerge)->UseManualTime();

void BM_SlotExchange(benchmark::State& state) {
    CarGame game;
    EquipSlot& slot = game.Slot(EquipmentType::Engine);
    MergeGrid& cell = game.Cell();
    EquipSlotSystem::AddItem(slot, game.Make(2002));
    GridSystem::AddItem(cell, &game.Make(2005));
    constexpr int SwapsPerRound = 1000;
    size_t swaps = 0;
    BenchSupport::Side round{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 // Each swap undoes the one before: the slot holds 2005 after the
                                 // first and 2002 again after the second. With an even 1000 swaps,
                                 // every round starts from the same placement.
                                 for (int i = 0; i < SwapsPerRound; ++i)
                                     if (EquipSlotSystem::Exchange(slot, cell)) ++swaps;
                                 watch.Stop();
                             },
                             SwapsPerRound};
    size_t rounds = BenchSupport::CompareWithVirtualCall(state, round);
    if (swaps != rounds * SwapsPerRound) state.SkipWithError("a swap did not happen");
    state.SetLabel("per swap of a slot's and a cell's parts; anchor: a virtual call");
}
BENCHMARK(BM_SlotExchange)->UseManualTime();

} // namespace
