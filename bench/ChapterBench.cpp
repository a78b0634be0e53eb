// The race button's question of every frame: which open stage's cool-down ends first, on the
// shipped tree of the booted game with every open stage cooling (the longest scan), beside a real
// virtual call. It must allocate nothing.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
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
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"
#include "support/TableAssets.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Quarvel;

namespace {

constexpr double Frame = 1.0 / 60;
constexpr int64_t FakeStartMs = 1772445600000;

class ChapterGame {
public:
    ChapterGame() : folder_(std::filesystem::temp_directory_path() / "vorlane-chapter-bench") {
        Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        Platform::FileStore::SetSaveFolder(folder_.string());
        Platform::Clock::SetFake(FakeStartMs);
        KivTaskBase::ExceptionHandler = nullptr;
        Game::Reset();
        Entity::CollectGarbage();
        // The benchmark runs its function more than once: each game starts its own milestones.
        StartupMilestones::Clear();
        Vorlane::InstallGame();
        host_ = std::make_unique<Platform::Host>();
        host_->SetFrameDelta(Frame);
        Vorlane::RegisterScenes(*host_);
        host_->LoadScene("Launch");
        for (int i = 0; i < 600 && !StartupMilestones::Finished(); ++i) host_->RunFrames(1, Frame);
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
        chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
    }
    ~ChapterGame() {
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
    ChapterGame(const ChapterGame&) = delete;
    ChapterGame& operator=(const ChapterGame&) = delete;

    // The first chapter's Novice stage won through, which opens the second chapter; then every
    // open stage that can be raced cools down.
    void CoolEveryOpenStage() {
        Stage& novice = *StageComponentSystem::GetCurrent(*ChapterSystem::GetStageComponent(*ChapterComponentSystem::Get(*chapters, 1)));
        for (auto& [id, sub] : novice.childDict) {
            sub->isStart = true;
            SubStageSystem::Win(*sub, true);
            ChapterComponentSystem::FinishCoolDownTimer(*chapters);
        }
        int64_t rest = 500000;
        for (auto& [chapterId, chapter] : chapters->childDict)
            for (auto& [stageId, stage] : ChapterSystem::GetStageComponent(*chapter)->childDict)
                if (StageSystem::IsPreComplete(*stage) && !StageSystem::IsCannotChallengeAgain(*stage)) {
                    StageSystem::StartCoolDown(*stage);
                    stage->coolDownTimer->restTime = rest -= 1000;
                }
    }

    ChapterComponent* chapters = nullptr;

private:
    std::filesystem::path folder_;
    std::unique_ptr<Platform::Host> host_;
};

void BM_GetMinCooldownStage(benchmark::State& state) {
    ChapterGame game;
    if (game.chapters == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.CoolEveryOpenStage();
    ChapterComponent& chapters = *game.chapters;
    constexpr int CallsPerRound = 1000;
    const Stage* found = nullptr;
    size_t allocations = 0;
    BenchSupport::Side calls{[&](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 for (int i = 0; i < CallsPerRound; ++i) {
                                     found = ChapterComponentSystem::GetMinCooldownStage(chapters);
                                     benchmark::DoNotOptimize(found);
                                 }
                                 watch.Stop();
                                 allocations += watch.Allocations();
                             },
                             CallsPerRound};
    BenchSupport::CompareWithVirtualCall(state, calls);
    if (found == nullptr) state.SkipWithError("no stage was cooling down");
    if (allocations != 0) state.SkipWithError("the scan allocated");
    state.SetLabel("per question of the race button, every open stage cooling; anchor: a virtual call");
}
BENCHMARK(BM_GetMinCooldownStage)->UseManualTime();

} // namespace
