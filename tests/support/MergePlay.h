/*
 * Builds a playable merge board without the platform host and advances it one move at a time.
 * RegisterMergeGame supplies the registrations for the core's boot, BoardOfCells can supply tables
 * with a board of a chosen size, and StartMergeGame turns such tables into scenes and a player.
 * PlayMergeStep then works on the client scene and the board. The steps depend on that order,
 * because StartMergeGame reads the root scene that the boot has to have made.
 */
#pragma once
// The merge board on a booted core, for the board tests and the board benchmark: the game's
// registrations, tables, save, scenes and a player with its board, and one step of a seeded play.
#include "app/GameInstall.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/RegisterCars.h"
#include "cars/Unit.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/EntitySceneFactory.h"
#include "core/KivTask.h"
#include "core/PlayerComponent.h"
#include "core/RegisterSave.h"
#include "core/RegisterStartup.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SceneFactory.h"
#include "core/TimeScaleComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "guides/RegisterGuides.h"
#include "merge/RegisterMerge.h"
#include "race/RegisterRace.h"
#include "platform/ResourceFolder.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <climits>
#include <vector>

namespace TestSupport {

// The shipped tables with a board of `cells` automatic cells in one automatic group.
inline std::vector<Platform::ResourceFile> BoardOfCells(int cells) {
    auto tables = Quarvel::TableConfigHelper::CreateTables(ShippedAssets());
    std::vector<Quarvel::DocMergeGrid> rows;
    // The first shipped row serves as the pattern, so fields not set below keep their shipped
    // values. The shipped table must hold at least one row.
    Quarvel::DocMergeGrid row = tables->TbMergeGrid.DataList().front();
    row.UnlockInfo.AutoUnlock = true;
    row.GroupId = tables->TbMergeConfig.MergeGridGroupStartId;
    for (int id = 1; id <= cells; ++id) {
        row.Id = id;
        // Links the cells into a chain that ends in 0: for 3 cells the NextId values are 2, 3 and
        // 0.
        row.NextId = id < cells ? id + 1 : 0;
        rows.push_back(row);
    }
    Quarvel::DocMergeConfig config = tables->TbMergeConfig;
    // Has to match the Id of the first row made above, where the chain begins.
    config.MergeGridStartId = 1;
    return ShippedAssetsWith({{"tbmergegrid", AssetOf(rows)},
                              {"tbmergeconfig", AssetOf(std::vector<Quarvel::DocMergeConfig>{config})}});
}

inline void RegisterMergeGame(Quarvel::TypeRegistry& r) {
    Quarvel::RegisterTime(r);
    Quarvel::RegisterSave(r);
    Quarvel::RegisterStartup(r);
    for (Quarvel::CodeLoader::Registration registration : Vorlane::GameRegistrations()) registration(r);
}

// Plain pointers that own nothing; they are usable only while the scenes and the player they point
// to live.
struct MergeGameScenes {
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::Unit* player = nullptr;
};

// After BootCore with RegisterMergeGame: the tables, the save (loaded or made), the client and
// current scenes and the player (loaded or made).
inline MergeGameScenes StartMergeGame(const std::vector<Platform::ResourceFile>& assets) {
    using namespace Quarvel;
    EntityScene& root = *Root::Instance()->EntityScene();
    auto* tables = root.AddComponent<TableConfigComponent>();
    tables->tables = TableConfigHelper::CreateTables(assets);
    // Set by hand because the tables are created directly from the given assets here.
    tables->hasLoaded = true;
    // An existing component is reused, so the root does not get a second one.
    auto* io = root.GetComponent<SaveIOComponent>();
    if (io == nullptr) io = root.AddComponent<SaveIOComponent>();
    // The save component is linked before LoadOrCreate runs on io, and the player queries further
    // down come after it, so that they can find loaded data.
    io->SaveComponent = Ref<SaveComponent>(root.AddComponent<SaveComponent>());
    root.AddComponent<TimeScaleComponent>();
    root.AddComponent<UnitCacheComponent>();
    SaveIOComponentSystem::LoadOrCreate(*io);

    MergeGameScenes scenes;
    auto* manager = root.AddComponent<ClientSceneManagerComponent>();
    // Scene id 1 is the client and id 2, below, the current scene, which hangs under the client's
    // CurrentScenesComponent.
    scenes.client = EntitySceneFactory::CreateScene(1, SceneType::Client, "Client", manager).get();
    auto* current = scenes.client->AddComponent<CurrentScenesComponent>();
    scenes.client->AddComponent<NumericWatcherComponent>();
    DBHelper::QueryOrCreate<PlayerComponent>(*scenes.client);
    scenes.current = SceneFactory::CreateCurrentScene(2, 1, "Idle", SceneType::IdlePlay, *current);
    scenes.current->AddComponent<UnitComponent>();
    scenes.player = UnitFactory::CreatePlayer(*scenes.current);
    return scenes;
}

// The moves in the order PlayMergeStep tries them; None means that no cell is empty and none holds
// a part.
enum class PlayStep { Merge, Draw, Recycle, None };

// Merges the lowest pair, else draws into the first empty cell, else recycles the lowest part.
inline PlayStep PlayMergeStep(Quarvel::EntityScene& client, Quarvel::MergeGridComponent& board) {
    using namespace Quarvel;
    // An empty cell or a part without a level counts as INT_MAX, so it ranks behind parts with a
    // lower level.
    auto levelOf = [](const MergeGrid& grid) {
        const auto* level = grid.item ? grid.item->GetComponent<WrapLevelComponent>() : nullptr;
        return level != nullptr ? level->level : INT_MAX;
    };
    const std::vector<int32_t> mergeable = MergeHelper::FindMergeable(board);
    if (!mergeable.empty()) {
        MergeGrid* lowest = nullptr;
        for (int32_t id : mergeable) {
            MergeGrid* grid = MergeGridComponentSystem::Get(board, id);
            // The strict comparison keeps the earlier cell on a tie: for levels 3, 1, 1, 3 the
            // second cell is chosen, and the loop below then looks for its partner.
            if (lowest == nullptr || levelOf(*grid) < levelOf(*lowest)) lowest = grid;
        }
        for (int32_t id : mergeable) {
            MergeGrid* other = MergeGridComponentSystem::Get(board, id);
            // The list also holds the lowest cell itself, which must not be merged with itself. If
            // no partner passes CanMerge, the step falls through to drawing.
            if (other != lowest && MergeHelper::CanMerge(*lowest, *other)) {
                // The task is started and not awaited, so the returned value names the move begun,
                // not its outcome. The same holds for drawing and recycling.
                MergeHelper::OnDrop(Ref<MergeGrid>(*lowest), Ref<MergeGrid>(*other)).Coroutine();
                return PlayStep::Merge;
            }
        }
    }
    if (auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board); found) {
        MergeHelper::DrawItem(Ref<MergeGrid>(*grid)).Coroutine();
        return PlayStep::Draw;
    }
    MergeGrid* lowest = nullptr;
    // Reached when no cell is empty. The null test lets the first part found be chosen even if it
    // has no level.
    for (const auto& [id, grid] : board.childDict)
        if (grid->item && (lowest == nullptr || levelOf(*grid) < levelOf(*lowest))) lowest = grid.get();
    if (lowest == nullptr) return PlayStep::None;
    MergeHelper::Recycle(client, lowest->configId).Coroutine();
    return PlayStep::Recycle;
}

} // namespace TestSupport
