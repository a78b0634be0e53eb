// The race button's question of every frame: which open stage's cool-down ends first, on the
// shipped tree of the booted game with every open stage cooling (the longest scan), beside a real
// virtual call. It must allocate nothing.
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"

#include <benchmark/benchmark.h>


using namespace Quarvel;

namespace {

class ChapterGame {
public:
    ChapterGame() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
        chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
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
    BenchSupport::BootedGame game_{"vorlane-chapter-bench"};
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
