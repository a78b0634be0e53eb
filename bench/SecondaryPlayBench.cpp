// The gear-shift window on a race under way in the booted game: one frame of the race with the
// window refreshing its dashboard, standings and progress, and a second show of the window (hidden
// and shown again, its show step run to its end); both beside a real virtual call. Neither may
// allocate (a run that sees an allocation reports an error).
#include "harness/BootedGame.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/AudioSource.h"
#include "platform/Node.h"
#include "platform/UIAnimator.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/UnitRaceView.h"
#include "race/window/UISecondaryPlay.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "stages/view/SubStageView.h"
#include "ui/window/UIComponent.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quarvel;

namespace {

class RaceWindowGame {
public:
    RaceWindowGame() {
        client = ClientSceneManagerComponentSystem::Get(1);
        EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
        ChapterComponent* chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
        sub = chapters == nullptr ? nullptr : ChapterComponentSystem::GetCurrentSubStage(*chapters);
        if (sub == nullptr) return;
        // An earlier shift: the first-race guide does not pause this race.
        if (auto* stats = UnitHelper::GetMyGameStats(*sub)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasGear);
        SubStageSystem::LoadUnit(*sub);
        if (!Dress(UnitHelper::GetMyCar(*sub)) || !Dress(sub->enemyUnit.get())) return;
        Platform::Node* node = game_.Host().CreateNode("SimpleRaceManager");
        node->AddComponent<SceneObjectEntityIdComponent>();
        manager = node->AddComponent<TrackRaceManager>();
        manager->StartPositions = {{0, 0, 0}, {0, 0, 5}};
        if (!manager->InitRace(*sub, false)) return;
        auto* view = sub->GetComponent<SubStageView>();
        if (view == nullptr) view = sub->AddComponent<SubStageView>();
        view->trackRaceManager = manager;
        sub->isShow = true;
        player = UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>()->trackCarController;
        rival = sub->enemyUnit->GetComponent<UnitStageView>()->trackCarController;
        // A track no car reaches while the benchmark runs.
        player->trackLength = rival->trackLength = 1e9f;
        Show();
        if (window == nullptr) return;
        window->turnAddMul = window->turnReduceMul = 0;
        window->turnValue = 0.7f; // green at the go
        UISecondaryPlaySystem::OnStartDown(*window);
        // Past the launch's praise and sounds, and the idle world's first payment, which makes the
        // merge window's money widget once.
        Frames(20 * 60);
        // The records of the headless animators and sound sources are the platform's, not the game's.
        Platform::UIAnimator::SetRecording(false);
        Platform::AudioRecorder::Instance().SetRecording(false);
    }
    ~RaceWindowGame() {
        Platform::UIAnimator::SetRecording(true);
        Platform::AudioRecorder::Instance().SetRecording(true);
    }
    bool Ready() const { return window != nullptr && player != nullptr && player->IsPlaying(); }

    void Show() {
        UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(Windows())).Coroutine();
        Frames(1);
        window = UIComponentSystem::GetWindow<UISecondaryPlay>(Windows());
    }
    void Hide() { UIComponentSystem::HideWindow(Windows(), &UISecondaryPlay::StaticType()); }
    void Frames(int n) { game_.Frames(n); }
    UIComponent& Windows() { return *client->GetComponent<UIComponent>(); }

    EntityScene* client = nullptr;
    SubStage* sub = nullptr;
    TrackRaceManager* manager = nullptr;
    TrackCarController* player = nullptr;
    TrackCarController* rival = nullptr;
    UISecondaryPlay* window = nullptr;

private:
    bool Dress(Unit* unit) {
        if (unit == nullptr) return false;
        Platform::Node* node = game_.Host().CreateNode("Car" + std::to_string(unit->Id));
        node->AddComponent<SceneObjectEntityIdComponent>();
        node->AddComponent<TrackCarController>();
        unit->AddComponent<UnitStageView>()->templateTransform = node;
        return true;
    }

    BenchSupport::BootedGame game_{"vorlane-secondary-play-bench"};
};

void BM_RaceFrameWithWindow(benchmark::State& state) {
    RaceWindowGame game;
    if (!game.Ready()) {
        state.SkipWithError("the race did not start");
        return;
    }
    constexpr int FramesPerRound = 10;
    size_t allocations = 0;
    BenchSupport::Side frames{[&](BenchSupport::Stopwatch& watch) {
                                  watch.Start();
                                  game.Frames(FramesPerRound);
                                  watch.Stop();
                                  allocations += watch.Allocations();
                              },
                              FramesPerRound};
    BenchSupport::CompareWithVirtualCall(state, frames);
    if (allocations != 0) state.SkipWithError("a race frame with the window allocated");
    state.SetLabel("per frame of a race under way with the gear-shift window; anchor: a virtual call");
}
BENCHMARK(BM_RaceFrameWithWindow)->UseManualTime();

void BM_SecondShow(benchmark::State& state) {
    RaceWindowGame game;
    if (!game.Ready()) {
        state.SkipWithError("the race did not start");
        return;
    }
    size_t allocations = 0;
    BenchSupport::Side shows{[&](BenchSupport::Stopwatch& watch) {
                                 game.Hide();
                                 // Hidden a while: the hide's own follow-ups (the interstitial
                                 // pacing's two-second wait) end before the next show.
                                 game.Frames(130);
                                 watch.Start();
                                 game.Show();
                                 watch.Stop();
                                 allocations += watch.Allocations();
                             },
                             1};
    BenchSupport::CompareWithVirtualCall(state, shows);
    if (allocations != 0) state.SkipWithError("a second show of the window allocated");
    state.SetLabel("per show of the gear-shift window after its first; anchor: a virtual call");
}
BENCHMARK(BM_SecondShow)->UseManualTime();

} // namespace
