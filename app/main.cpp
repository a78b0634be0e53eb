// vorlane: boots the game on the platform host and runs frames until asked to quit, played in a
// window, through the terminal or headless (FrontEndChoice.h).
#include "Boot.h"
#include "FrontEndChoice.h"
#include "GameInstall.h"
#include "ScriptFile.h"
#include "WindowRun.h"

#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/StartupMilestones.h"
#include "platform/Console.h"
#include "platform/FileStore.h"
#include "platform/FolderLock.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"
#include "platform/SkeletalView.h"
#include "platform/TestAdvert.h"
#include "platform/UIAnimator.h"
#include "frontend/terminal/TerminalFrontEnd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> g_quitRequested{false};

void OnSignal(int) { g_quitRequested = true; }

bool StartupFailed() {
    Quarvel::Global* global = Quarvel::Global::Instance();
    return global == nullptr || global->StartupFailed();
}

void RunFrames(Platform::Host& host, const Vorlane::BootOptions& options) {
    if (options.frames) {
        long left = *options.frames;
        while (left > 0 && !host.HasQuit() && !g_quitRequested && !StartupFailed()) {
            int step = static_cast<int>(std::min<long>(left, 1000));
            host.RunFrames(step);
            left -= step;
        }
        return;
    }
    // Interactive: real-time frames at the target frame rate until asked to quit.
    std::fprintf(stderr, "vorlane is running (headless). Ctrl+C quits and saves; --console reads commands.\n");
    using Clock = std::chrono::steady_clock;
    while (!host.HasQuit() && !g_quitRequested && !StartupFailed()) {
        auto start = Clock::now();
        int fps = host.TargetFrameRate() > 0 ? host.TargetFrameRate() : 60;
        host.RunFrames(1, 1.0 / fps);
        std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / fps));
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace Vorlane;
    Vorlane::BootOptions options;
    if (auto status = Vorlane::ParseFlags(argc, argv, options)) return *status;
    Vorlane::ApplySeed(options);

    // The engine's records of animator, skeleton and sound calls are for tests to read; in a
    // game played for hours they would only grow.
    Platform::UIAnimator::SetRecording(false);
    Platform::SkeletonRecorder::Instance().SetRecording(false);
    Platform::AudioRecorder::Instance().SetRecording(false);

    if (!options.dataDir.empty()) Platform::ResourceFolder::SetDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) Platform::FileStore::SetSaveFolder(options.saveDir);

    std::vector<std::string> script;
    if (!options.script.empty()) {
        std::string why;
        if (!Vorlane::ScriptFile::Read(options.script, script, why)) {
            std::fprintf(stderr, "vorlane: %s\n", why.c_str());
            return 2;
        }
    }

    FrontEndRequest request;
    request.forced = options.frontEnd;
    request.display = DisplayAvailable();
    request.terminal = isatty(STDIN_FILENO) == 1;
    request.console = options.console;
    request.script = !options.script.empty();
    request.frames = options.frames.has_value();
    request.screenshot = !options.screenshot.empty();
    FrontEndChoice choice = ChooseFrontEnd(request);
    if (choice.status != 0) {
        std::fprintf(stderr, "vorlane: %s\n", choice.why.c_str());
        return choice.status;
    }
    // Held to the exit: a second game on the folder would overwrite this one's progress.
    Platform::FileResult lockFailure;
    const std::optional<Platform::FolderLock> folderLock =
        Platform::FolderLock::Take(Platform::FileStore::DefaultSaveFolder(), lockFailure);
    if (!folderLock) {
        std::fprintf(stderr, "vorlane: %s\n", lockFailure.error.c_str());
        return 1;
    }
    // The window opens before the game boots, so that a window that cannot open fails at once.
    std::unique_ptr<Platform::GameWindow> window;
    if (choice.frontEnd == FrontEnd::Window) {
        std::string why;
        window = Vorlane::OpenWindow(Vorlane::WindowModulePath(), WindowFrontEndOptions(), why);
        if (!window && !choice.fallback) {
            std::fprintf(stderr, "vorlane: the window cannot open: %s\n", why.c_str());
            return 1;
        }
        if (!window) {
            std::fprintf(stderr, "vorlane: no window (%s); %s instead\n", why.c_str(),
                         *choice.fallback == FrontEnd::Terminal ? "playing in the terminal" : "running headless");
            choice.frontEnd = *choice.fallback;
        }
    }
    // The terminal reads lines typed on a terminal (without a frame count) or, with --console,
    // those of standard input.
    const bool terminal = choice.frontEnd == FrontEnd::Terminal;
    const bool readInput = terminal && (options.console || (request.terminal && !options.frames));

    Platform::Console console;
    Vorlane::RegisterConsoleCommands(console);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Vorlane::InstallGame();
    int status = 0;
    {
        Platform::Host host;
        if (options.trace)
            for (const std::string& line : Vorlane::DescribeStartupHooks()) std::printf("[trace] %s\n", line.c_str());
        if (options.trace)
            Quarvel::StartupMilestones::SetSink([&host](std::string_view text) {
                std::printf("[frame %lld] %.*s\n", static_cast<long long>(host.FrameCount()),
                            static_cast<int>(text.size()), text.data());
                std::fflush(stdout);
            });
        Vorlane::AttachConsole(host, console);
        Vorlane::RegisterScenes(host);
        const std::unique_ptr<Platform::TestAdvert> testAdvert = Vorlane::SetUpAdverts(host, options, terminal || window);
        // Made before the first frame, so that the screens show from the first window on.
        std::optional<Quarvel::TerminalFrontEnd> front;
        if (terminal) front.emplace(host, console, std::cout);
        host.LoadScene("Launch");
        // Two steps: the launcher wakes and asks for "Game", then the entry object wakes.
        host.RunFrames(2);
        if (window) window->Attach(host);
        if (!StartupFailed() && window) {
            status = RunWindow(*window, host, console, options, std::move(script), g_quitRequested);
        } else if (!StartupFailed() && front) {
            if (options.frames) front->CapFrames(*options.frames);
            if (readInput && isatty(STDIN_FILENO) == 1)
                std::fprintf(stderr, "vorlane: type a control's number, \"help\" for the commands, \"quit\" to save and quit.\n");
            Quarvel::TerminalFrontEnd::RunOptions run;
            run.scriptName = options.script;
            run.script = std::move(script);
            run.input = readInput ? &std::cin : nullptr;
            run.realTime = !options.frames;
            status = front->Run(run, g_quitRequested);
        } else if (!StartupFailed()) {
            RunFrames(host, options);
        }
        if (StartupFailed()) {
            Quarvel::LogPrinter::Error("start-up failed");
            status = 1;
        }
        if (status == 0 && !Quarvel::StartupMilestones::Finished()) {
            Quarvel::LogPrinter::Error("start-up did not reach its end (see the errors above)");
            status = 1;
        }
        if (!host.HasQuit()) host.Quit();
        front.reset();
        Quarvel::StartupMilestones::SetSink(nullptr);
        window.reset();
    }
    // The quit's save counts too: a run that kept nothing of the player's progress has failed.
    if (status == 0 && Vorlane::EverySaveFailed()) {
        Quarvel::LogPrinter::Error("no save of this run could be written (see the errors above)");
        status = 1;
    }
    return status;
}
