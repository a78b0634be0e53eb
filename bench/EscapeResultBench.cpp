// The chase result window shown for a won chase of the first level: paid as it opens, its first
// page with the rows by place and the stars, the second page's counters and the automatic spin,
// to its Next button; then hidden. Per showing after the first, with its allocations
// (last_allocs: the last showing's); idle_allocs: the same frames without the window. Beside a
// real virtual call.
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "escape/BaseCar.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/view/EscapeRunSetup.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "ui/window/UIComponent.h"

#include <benchmark/benchmark.h>

using namespace Quarvel;

namespace {

constexpr int ShowingFrames = 1200; // 20 s at 60 frames a second: both pages and the spin

class EscapeResultGame {
public:
    EscapeResultGame() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
        EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
        auto* chase = current != nullptr ? current->GetComponent<CityEscapeComponent>() : nullptr;
        if (chase == nullptr) return;
        ui = client->GetComponent<UIComponent>();
        level = CityEscapeComponentSystem::Get(*chase, 1);
    }
    ~EscapeResultGame() {
        if (level != nullptr) EscapeRunSetup::TearDown(*level, run_);
    }

    // The chase set up and stopped, the player second.
    bool Prepare() {
        RandomGenerator::SetSeed(7);
        KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(*level));
        for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game_.Frames(1);
        if (!preparing.IsCompleted()) return false;
        run_ = preparing.GetResult();
        CityEscapeManager* manager = run_.manager.Get();
        if (manager == nullptr) return false;
        manager->LeaveRace();
        manager->playerController->totalScore = 2345;
        for (size_t i = 0; i < manager->playerRank.size(); ++i) manager->playerRank[i]->rank = static_cast<int32_t>(i + 1);
        return true;
    }
    void IdleFrames(int n) { game_.Frames(n); }
    // One showing to Next, then hidden; true when Next showed.
    bool Show() {
        level->isStart = true;
        CityEscapeSystem::Win(*level);
        game_.Frames(ShowingFrames);
        UIEscapeJieSuan* window = UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ui);
        const bool reached = window != nullptr && window->hasRoll;
        UIComponentSystem::HideWindow(*ui, &UIEscapeJieSuan::StaticType());
        game_.Frames(1);
        return reached;
    }

    UIComponent* ui = nullptr;
    CityEscape* level = nullptr;

private:
    BenchSupport::BootedGame game_{"vorlane-escape-result-bench"};
    EscapeRun run_;
};

void BM_ChaseResultShowing(benchmark::State& state) {
    EscapeResultGame game;
    if (game.level == nullptr || game.ui == nullptr || !game.Prepare()) {
        state.SkipWithError("the game did not start with its chase set up");
        return;
    }
    if (!game.Show()) {
        state.SkipWithError("the first showing did not reach Next");
        return;
    }
    bool reached = true;
    size_t last = 0;
    BenchSupport::Side showings{[&](BenchSupport::Stopwatch& watch) {
                                    const size_t before = watch.Allocations();
                                    watch.Start();
                                    reached = game.Show() && reached;
                                    watch.Stop();
                                    last = watch.Allocations() - before;
                                },
                                1};
    BenchSupport::CompareWithVirtualCall(state, showings);
    BenchSupport::Stopwatch idle;
    idle.Start();
    game.IdleFrames(ShowingFrames + 1);
    idle.Stop();
    state.counters["idle_allocs"] = static_cast<double>(idle.Allocations());
    state.counters["last_allocs"] = static_cast<double>(last);
    if (!reached) state.SkipWithError("a showing did not reach Next");
    state.SetLabel("per showing of a won chase, to Next; anchor: a virtual call");
}
BENCHMARK(BM_ChaseResultShowing)->UseManualTime()->Iterations(5);

} // namespace
