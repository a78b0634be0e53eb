// One race's leaderboard step: the re-ranking with every rival's draw, then the rows the window
// shows, on the booted game's board of 50 rows and on one of 1,000, beside a real virtual call. Once
// the board has been ranked it must allocate nothing.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/KivTask.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "race/RankingComponent.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Quarvel;

namespace {

constexpr double Frame = 1.0 / 60;
constexpr int64_t FakeStartMs = 1772445600000;

class RankGame {
public:
    explicit RankGame(int rows) : folder_(std::filesystem::temp_directory_path() / "vorlane-rank-bench") {
        Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        Platform::FileStore::SetSaveFolder(folder_.string());
        Platform::Clock::SetFake(FakeStartMs);
        KivTaskBase::ExceptionHandler = nullptr;
        Game::Reset();
        Entity::CollectGarbage();
        StartupMilestones::Clear();
        Vorlane::InstallGame();
        host_ = std::make_unique<Platform::Host>();
        host_->SetFrameDelta(Frame);
        Vorlane::RegisterScenes(*host_);
        host_->LoadScene("Launch");
        for (int i = 0; i < 600 && !StartupMilestones::Finished(); ++i) host_->RunFrames(1, Frame);
        client = ClientSceneManagerComponentSystem::Get(1);
        if (client == nullptr || TableConfigComponent::Instance == nullptr) return;
        if (rows > 50) UseBoardOf(rows);
        board = RankHelper::GetRankingComponent(*client);
    }
    ~RankGame() {
        if (host_ && !host_->HasQuit()) host_->Quit();
        host_.reset();
        Game::Reset();
        Entity::CollectGarbage();
        KivTaskBase::ExceptionHandler = nullptr;
        StartupServices::Reset();
        CodeLoader::SetRegistrations({});
        Platform::Clock::UseReal();
        Platform::SetLogSink({});
        std::filesystem::remove_all(folder_);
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

    std::filesystem::path folder_;
    std::unique_ptr<Platform::Host> host_;
    std::unique_ptr<const Tables> old_;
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
