// The start-up in process: installing the game, a headless host, the launch scene and the frames up
// to "start-up finished", on a fresh save each round, beside a real virtual call.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/CodeLoader.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/KivTask.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "platform/AudioSource.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "platform/SkeletalView.h"
#include "platform/UIAnimator.h"
#include "support/TableAssets.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Quarvel;

namespace {

constexpr double Frame = 1.0 / 60;
// 2026-03-02 10:00:00 UTC, as the tests start.
constexpr int64_t FakeStartMs = 1772445600000;
// The chain waits a frame here and there for loads; far more means it is stuck.
constexpr int MaxFrames = 600;

// The headless engine's logs of the calls made to animators, skeletons and sounds are for tests to
// read, not part of a start's work.
void SetCallLogs(bool on) {
    Platform::UIAnimator::SetRecording(on);
    Platform::SkeletonRecorder::Instance().SetRecording(on);
    Platform::AudioRecorder::Instance().SetRecording(on);
}

class Starts {
public:
    // A folder of this process's own, so runs side by side do not share a save.
    Starts() : folder_(std::filesystem::temp_directory_path() / ("vorlane-startup-bench-" + std::to_string(::getpid()))) {
        Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
        SetCallLogs(false);
        Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        Platform::FileStore::SetSaveFolder(folder_.string());
    }
    ~Starts() {
        TearDown();
        StartupServices::Reset();
        CodeLoader::SetRegistrations({});
        Platform::Clock::UseReal();
        SetCallLogs(true);
        Platform::SetLogSink({});
        std::filesystem::remove_all(folder_);
    }
    Starts(const Starts&) = delete;
    Starts& operator=(const Starts&) = delete;

    // A process as fresh as one can be made in place: no game, no host, no save file.
    void Prepare() {
        TearDown();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Platform::Clock::SetFake(FakeStartMs);
        KivTaskBase::ExceptionHandler = nullptr;
        Game::Reset();
        Entity::CollectGarbage();
        // The code loader forgets them too, but only a frame into the start.
        StartupMilestones::Clear();
    }
    // What the executable does up to the first playable screen; true when it got there.
    bool Start() {
        Vorlane::InstallGame();
        host_ = std::make_unique<Platform::Host>();
        host_->SetFrameDelta(Frame);
        Vorlane::RegisterScenes(*host_);
        host_->LoadScene("Launch");
        for (int i = 0; i < MaxFrames && !StartupMilestones::Finished(); ++i) host_->RunFrames(1, Frame);
        return StartupMilestones::Finished();
    }

private:
    void TearDown() {
        if (host_) {
            if (!host_->HasQuit()) host_->Quit();
            host_.reset();
        }
        Game::Reset();
        Entity::CollectGarbage();
        KivTaskBase::ExceptionHandler = nullptr;
    }

    std::filesystem::path folder_;
    std::unique_ptr<Platform::Host> host_;
};

void BM_StartupInProcess(benchmark::State& state) {
    Starts starts;
    size_t finished = 0;
    BenchSupport::Side start{[&](BenchSupport::Stopwatch& watch) {
                                 starts.Prepare();
                                 watch.Start();
                                 const bool done = starts.Start();
                                 watch.Stop();
                                 if (done) ++finished;
                             },
                             1};
    const size_t rounds = BenchSupport::CompareWithVirtualCall(state, start);
    if (finished != rounds) state.SkipWithError("a start did not reach its end");
    state.SetLabel("per start-up to its end, on a fresh save; anchor: a virtual call");
}
BENCHMARK(BM_StartupInProcess)->UseManualTime();

} // namespace
