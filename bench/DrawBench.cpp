// Drawing one frame of the game's full screen (1242 x 2688) into the window's picture: the main
// screen over the idle world, booted on a fresh save, with SDL's software renderer on its offscreen
// driver. The figure is the renderer's walk and drawing with its batched commands run (the game's
// frame does not run between rounds, so every round draws the same steady frame); beside a real
// virtual call measured in the same run.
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
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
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

void BM_DrawFullScreen(benchmark::State& state) {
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

        Platform::WindowOptions options;
        options.software = true;
        options.hidden = true;
        std::string why;
        std::unique_ptr<Platform::SdlWindow> window = Platform::SdlWindow::Open(options, why);
        std::unique_ptr<Platform::TextCache> text = window ? Platform::TextCache::Open(window->Renderer(), Platform::TextCache::DefaultFont, why) : nullptr;
        if (!window || !text || !Quarvel::StartupMilestones::Finished()) {
            state.SkipWithError(("no window to draw in: " + why).c_str());
        } else {
            Platform::SceneRenderer renderer(window->Renderer(), *text, options.screen);
            size_t drawnNodes = 0;
            BenchSupport::Side frame{[&](BenchSupport::Stopwatch& watch) {
                                         window->BeginFrame();
                                         watch.Start();
                                         renderer.Draw(host);
                                         // The renderer batches its commands: the frame is drawn once they ran.
                                         SDL_RenderFlush(window->Renderer());
                                         watch.Stop();
                                         drawnNodes = renderer.DrawnNodes().size();
                                     },
                                     1};
            BenchSupport::CompareWithVirtualCall(state, frame);
            // The screen is the game's: its bars and labels, not an empty tree.
            if (drawnNodes < 20) state.SkipWithError("the frame drew almost nothing");
            state.counters["nodes"] = static_cast<double>(drawnNodes);
            state.SetLabel("per frame of the full screen; anchor: a virtual call");
        }
        text.reset();
        window.reset();
        host.Quit();
    }
    Quarvel::Game::Reset();
    Quarvel::Entity::CollectGarbage();
    Platform::Clock::UseReal();
    std::error_code ignored;
    fs::remove_all(saves, ignored);
}
BENCHMARK(BM_DrawFullScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
