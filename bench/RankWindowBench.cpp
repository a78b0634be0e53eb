// The leaderboard window after a climb from place 50 to 9: its rows fetched from the pool, the
// climb animated, the chest bar filled, until Close shows; then hidden. The first showing fills
// the row pool; the pools and buffers settle within a few showings, after which a showing must
// allocate nothing (last_allocs). idle_allocs: the same frames without the window. Beside a real
// virtual call.
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "race/RankingComponent.h"
#include "race/window/UIRank.h"
#include "stages/ChapterComponent.h"
#include "ui/window/UIComponent.h"

#include <benchmark/benchmark.h>

using namespace Quarvel;

namespace {

class RankWindowGame {
public:
    RankWindowGame() {
        client = ClientSceneManagerComponentSystem::Get(1);
        EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
        if (current == nullptr) return;
        ui = client->GetComponent<UIComponent>();
        board = RankHelper::GetRankingComponent(*current);
        if (auto* chapters = current->GetComponent<ChapterComponent>())
            for (auto& [id, s] : chapters->subStageDict)
                if (s->configId == 1) sub = s.get();
    }

    // The player from 50 to 9 with every chest claimed, so that the showing ends at Close.
    void Climb() {
        Rank* player = RankingComponentSystem::GetPlayerRank(*board);
        board->rankDict.clear();
        int32_t at = 1;
        for (auto& [id, rank] : board->childDict) {
            if (rank.get() == player) continue;
            if (at == 9) ++at;
            rank->rank = rank->oldRank = at;
            board->rankDict.TryAdd(at++, rank);
        }
        player->rank = 9;
        player->oldRank = 50;
        player->curAddScore = 800;
        player->getRewardCount = 4;
        board->rankDict.TryAdd(9, Ref<Rank>(*player));
    }

    void IdleFrames(int n) { game_.Frames(n); }
    // One showing to Close, then hidden; true when Close showed.
    bool Show() {
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UIRank::StaticType(), Ref<Entity>(sub)).Coroutine();
        bool closed = false;
        for (int i = 0; i < 900 && !closed; ++i) {
            game_.Frames(1);
            closed = CloseShown();
        }
        UIComponentSystem::HideWindow(*ui, &UIRank::StaticType());
        game_.Frames(1);
        return closed;
    }

    EntityScene* client = nullptr;
    UIComponent* ui = nullptr;
    RankingComponent* board = nullptr;
    SubStage* sub = nullptr;

private:
    bool CloseShown() {
        UIRank* window = UIComponentSystem::GetWindow<UIRank>(*ui);
        UIRankViewComponent* view = window != nullptr ? UIRankSystem::View(*window) : nullptr;
        ESCloseBtn* close = view != nullptr ? view->ES_CloseBtn() : nullptr;
        ESCloseBtnViewComponent* closeView = close != nullptr ? ESCloseBtnSystem::View(*close) : nullptr;
        Platform::Button* button = closeView != nullptr ? closeView->E_CloseButtonButton() : nullptr;
        return button != nullptr && button->GetNode().ActiveInHierarchy();
    }

    BenchSupport::BootedGame game_{"vorlane-rank-window-bench"};
};

void BM_LeaderboardAfterAClimb(benchmark::State& state) {
    RankWindowGame game;
    if (game.board == nullptr || game.ui == nullptr || game.sub == nullptr) {
        state.SkipWithError("the game did not start with its board");
        return;
    }
    game.Climb();
    if (!game.Show()) {
        state.SkipWithError("the first showing did not reach Close");
        return;
    }
    bool closed = true;
    size_t last = 0;
    BenchSupport::Side showings{[&](BenchSupport::Stopwatch& watch) {
                                    game.Climb();
                                    const size_t before = watch.Allocations();
                                    watch.Start();
                                    closed = game.Show() && closed;
                                    watch.Stop();
                                    last = watch.Allocations() - before;
                                },
                                1};
    BenchSupport::CompareWithVirtualCall(state, showings);
    // The same frames without the window, for what the window adds.
    BenchSupport::Stopwatch idle;
    idle.Start();
    game.IdleFrames(560);
    idle.Stop();
    state.counters["idle_allocs"] = static_cast<double>(idle.Allocations());
    state.counters["last_allocs"] = static_cast<double>(last);
    if (!closed) state.SkipWithError("a showing did not reach Close");
    if (last != 0) state.SkipWithError("a later showing allocated");
    state.SetLabel("per showing after a climb from 50 to 9, to Close; anchor: a virtual call");
}
BENCHMARK(BM_LeaderboardAfterAClimb)->UseManualTime()->Iterations(10);

} // namespace
