// One race's leaderboard step: the re-ranking with every rival's draw, then the rows the window
// shows, on the booted game's board of 50 rows and on one of 1,000, beside a real virtual call. Once
// the board has been ranked it must allocate nothing.
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "race/RankingComponent.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quarvel;

namespace {

class RankGame {
public:
    explicit RankGame(int rows) {
        client = ClientSceneManagerComponentSystem::Get(1);
        if (client == nullptr || TableConfigComponent::Instance == nullptr) return;
        if (rows > 50) UseBoardOf(rows);
        board = RankHelper::GetRankingComponent(*client);
    }
    RankGame(const RankGame&) = delete;
    RankGame& operator=(const RankGame&) = delete;

    EntityScene* client = nullptr;
    RankingComponent* board = nullptr;

private:
    // The shipped board with more rivals below it, the player at the foot.
    void UseBoardOf(int rows) {
        TableConfigComponent& config = *TableConfigComponent::Instance;
        std::vector<DocRank> ranks = config.tables->TbRank.DataList();
        DocRank rival = ranks.back();
        for (int id = static_cast<int>(ranks.size()) + 1; id <= rows; ++id) {
            rival.Id = id;
            rival.Rank = id - 1;
            rival.Score = 240;
            ranks.push_back(rival);
        }
        ranks.front().Rank = rows;
        old_ = std::move(config.tables);
        config.tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssetsWith("tbrank", TestSupport::AssetOf(ranks)));
        Unit* unit = UnitHelper::GetMyUnit(*client);
        unit->RemoveComponent<RankingComponent>();
        unit->AddComponent<RankingComponent>();
    }

    // The shipped tables outlive the game, whose rows may point into them.
    std::unique_ptr<const Tables> old_;
    BenchSupport::BootedGame game_{"vorlane-rank-bench"};
};

void BM_AddScoreAndUpdateRanks(benchmark::State& state) {
    RankGame game(static_cast<int>(state.range(0)));
    if (game.board == nullptr || game.board->childDict.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the game did not start with its board");
        return;
    }
    EntityScene& client = *game.client;
    // The first re-ranking sizes the board's work list and places; after it nothing grows.
    RankHelper::AddScoreAndUpdateRanks(client, 100);
    (void)RankHelper::GetShowRanks(client);
    constexpr int CallsPerRound = 20;
    size_t shown = 0;
    size_t allocations = 0;
    BenchSupport::Side races{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 for (int i = 0; i < CallsPerRound; ++i) {
                                     RankHelper::AddScoreAndUpdateRanks(client, 150);
                                     auto rows = RankHelper::GetShowRanks(client);
                                     shown = rows->size();
                                     benchmark::DoNotOptimize(shown);
                                 }
                                 watch.Stop();
                                 allocations += watch.Allocations();
                             },
                             CallsPerRound};
    BenchSupport::CompareWithVirtualCall(state, races);
    if (shown < 8) state.SkipWithError("the window would show fewer than eight rows");
    if (allocations != 0) state.SkipWithError("a race's re-ranking allocated");
    state.SetLabel("per race: re-ranking and the rows shown; anchor: a virtual call");
}
BENCHMARK(BM_AddScoreAndUpdateRanks)->Arg(50)->Arg(1000)->UseManualTime();

} // namespace
