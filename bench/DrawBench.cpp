// A window frame of the game's screen: the main screen over the idle world, booted on a fresh
// save, with SDL's software renderer on its offscreen driver, at the window's default size. The
// figures: a frame drawn and shown (the last picture forgotten each round, so that every round
// rasterises it), and a frame whose picture did not change (the game's frame does not run between
// rounds), which is walked and compared but not shown again; beside a real virtual call measured
// in the same run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/StartupMilestones.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/WindowFrontEnd.h"
#include "support/TableAssets.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void DrawWindowFrame(benchmark::State& state, bool changed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path saves = fs::temp_directory_path() / ("vorlane-drawbench-" + std::to_string(::getpid()));
    fs::create_directories(saves);
    Platform::Clock::SetFake(1772445600000);
    Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
    Platform::FileStore::SetSaveFolder(saves.string());
    Vorlane::InstallGame();
    Platform::Console console;
    Vorlane::RegisterConsoleCommands(console);
    {
        Platform::Host host;
        Vorlane::AttachConsole(host, console);
        Vorlane::RegisterScenes(host);
        host.LoadScene("Launch");
        // The start-up, then a few seconds of the idle world.
        for (int i = 0; i < 600 && !Quarvel::StartupMilestones::Finished(); ++i) host.RunFrames(1);
        host.RunFrames(180);

        Platform::WindowFrontEnd::Options options;
        options.window.software = true;
        options.window.hidden = true;
        std::string why;
        std::unique_ptr<Platform::WindowFrontEnd> window = Platform::WindowFrontEnd::Open(options, why);
        if (!window || !Quarvel::StartupMilestones::Finished()) {
            state.SkipWithError(("no window to draw in: " + why).c_str());
        } else {
            window->Attach(host);
            window->Draw();
            const int64_t shownBefore = window->Presented();
            int64_t rounds = 0;
            BenchSupport::Side frame{[&](BenchSupport::Stopwatch& watch) {
                                         if (changed) window->Renderer().GetPainter().Invalidate();
                                         watch.Start();
                                         window->Draw();
                                         // The renderer batches its commands: the frame is drawn once they ran.
                                         SDL_RenderFlush(window->Window().Renderer());
                                         watch.Stop();
                                         ++rounds;
                                     },
                                     1};
            BenchSupport::CompareWithVirtualCall(state, frame);
            const size_t drawnNodes = window->Renderer().DrawnNodes().size();
            // The screen is the game's: its bars and labels, not an empty tree.
            if (drawnNodes < 20) state.SkipWithError("the frame drew almost nothing");
            if ((window->Presented() - shownBefore == rounds) != changed) state.SkipWithError("the frames were not shown as measured");
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(window->Window().Renderer(), &w, &h);
            state.counters["nodes"] = static_cast<double>(drawnNodes);
            state.counters["width"] = w;
            state.counters["height"] = h;
            state.SetLabel(changed ? "per window frame drawn and shown; anchor: a virtual call" : "per window frame unchanged; anchor: a virtual call");
        }
        window.reset();
        host.Quit();
    }
    Quarvel::Game::Reset();
    Quarvel::Entity::CollectGarbage();
    Platform::Clock::UseReal();
    std::error_code ignored;
    fs::remove_all(saves, ignored);
}
void BM_DrawWindowFrame(benchmark::State& state) { DrawWindowFrame(state, true); }
void BM_UnchangedWindowFrame(benchmark::State& state) { DrawWindowFrame(state, false); }
BENCHMARK(BM_DrawWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
