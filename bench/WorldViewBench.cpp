// The shown world and the main screen: one steady frame of the booted game (the world view's
// step, the gauge, the income counter, income payments with their flying texts), once at rest
// and once with the speed-up tapped on. Each beside a real virtual call measured in the same run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/KivTask.h"
#include "core/StartupServices.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "platform/SkeletalView.h"
#include "platform/UIAnimator.h"
#include "support/TableAssets.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Quarvel;

namespace {

constexpr double Frame = 1.0 / 60;
// 2026-03-02 10:00:00 UTC, as the tests start.
constexpr int64_t FakeStartMs = 1772445600000;

// The headless engine's logs of the calls made to animators, skeletons and sounds are for tests to
// read, not part of a frame's work.
void SetCallLogs(bool on) {
    Platform::UIAnimator::SetRecording(on);
    Platform::SkeletonRecorder::Instance().SetRecording(on);
    Platform::AudioRecorder::Instance().SetRecording(on);
}

// The game booted on a headless host with a fresh save, as the executable boots it.
class ShownWorld {
public:
    ShownWorld() {
        Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
        SetCallLogs(false);
        Platform::Clock::SetFake(FakeStartMs);
        const auto folder = std::filesystem::temp_directory_path() / "vorlane-world-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::FileStore::SetSaveFolder(folder.string());
        Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        KivTaskBase::ExceptionHandler = nullptr;
        Game::Reset();
        Entity::CollectGarbage();
        Vorlane::InstallGame();
        host_ = std::make_unique<Platform::Host>();
        host_->SetFrameDelta(Frame);
        Vorlane::RegisterScenes(*host_);
        host_->LoadScene("Launch");
        Frames(2);
        Global* global = Global::Instance();
        booted_ = global != nullptr && !global->StartupFailed();
        // The world shows once its loads end, a few frames on; a busy machine may need more.
        for (int i = 0; i < 600 && booted_ && !Shown(); ++i) Frames(1);
    }
    ~ShownWorld() {
        if (!host_->HasQuit()) host_->Quit();
        host_.reset();
        Game::Reset();
        Entity::CollectGarbage();
        KivTaskBase::ExceptionHandler = nullptr;
        StartupServices::Reset();
        CodeLoader::SetRegistrations({});
        Platform::Clock::UseReal();
        SetCallLogs(true);
        Platform::SetLogSink({});
    }
    ShownWorld(const ShownWorld&) = delete;
    ShownWorld& operator=(const ShownWorld&) = delete;

    void Frames(int n) { host_->RunFrames(n, Frame); }
    World* TheWorld() const {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
        return current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current);
    }
    IdleTapComponent* Tap() const {
        World* world = TheWorld();
        auto* worlds = world == nullptr ? nullptr : world->GetParent<WorldComponent>();
        return worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    }
    // Booted, and the world is on screen.
    bool Shown() const { return booted_ && TheWorld() != nullptr && TheWorld()->isShow; }

private:
    std::unique_ptr<Platform::Host> host_;
    bool booted_ = false;
};

// `tapEvery` frames a tap (0: none). The warm-up round of the comparison runs the same frames, so
// the pools, the flying texts' objects and the tweens' records are warm when the counting starts.
void RunWorldFrames(benchmark::State& state, int tapEvery) {
    ShownWorld game;
    IdleTapComponent* tap = game.Tap();
    if (!game.Shown() || tap == nullptr) {
        state.SkipWithError("the world is not shown after the boot");
        return;
    }
    if (tapEvery > 0)
        if (auto* gate = tap->GetComponent<WrapFeatureComponent>()) gate->active = true;
    // Two minutes of play first: past the first two autosaves (one a minute), whose buffers grow
    // to the file's size once.
    game.Frames(7320);
    constexpr int FramesPerRound = 120;
    int frame = 0;
    BenchSupport::Side frames{[&](BenchSupport::Stopwatch& watch) {
                                  for (int i = 0; i < FramesPerRound; ++i, ++frame) {
                                      if (tapEvery > 0 && frame % tapEvery == 0) IdleTapComponentSystem::OnTap(*tap, true);
                                      watch.Start();
                                      game.Frames(1);
                                      watch.Stop();
                                  }
                              },
                              FramesPerRound};
    BenchSupport::CompareWithVirtualCall(state, frames);
    if (!game.Shown()) state.SkipWithError("the world was hidden during the frames");
    if (tapEvery > 0 && tap->progress <= 0) state.SkipWithError("the taps did not speed the world up");
}

void BM_ShownWorldFrame(benchmark::State& state) {
    RunWorldFrames(state, 0);
    state.SetLabel("per frame of the shown world and main screen; anchor: a virtual call");
}
BENCHMARK(BM_ShownWorldFrame)->UseManualTime();

void BM_ShownWorldFrameSpeedUp(benchmark::State& state) {
    RunWorldFrames(state, 20);
    state.SetLabel("per frame of the shown world speeding up; anchor: a virtual call");
}
BENCHMARK(BM_ShownWorldFrameSpeedUp)->UseManualTime();

} // namespace
