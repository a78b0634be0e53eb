// vorlane: boots the game on the headless platform host and runs frames until asked to quit; with
// a terminal on standard input (or a script, or --console) it is played through the terminal.
#include "Boot.h"
#include "GameInstall.h"

#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/StartupMilestones.h"
#include "platform/Console.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"
#include "ui/TerminalFrontEnd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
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
    Vorlane::BootOptions options;
    if (auto status = Vorlane::ParseFlags(argc, argv, options)) return *status;

    if (!options.dataDir.empty()) Platform::ResourceFolder::SetDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) Platform::FileStore::SetSaveFolder(options.saveDir);

    // The terminal plays the game when it has lines to run: typed ones (a terminal and no frame
    // count), those of standard input (--console) or those of a script.
    const bool readInput = options.console || (isatty(STDIN_FILENO) == 1 && !options.frames);
    const bool terminal = readInput || !options.script.empty();
    std::vector<std::string> script;
    if (!options.script.empty()) {
        std::string why;
        if (!Quarvel::TerminalFrontEnd::ReadScript(options.script, script, why)) {
            std::fprintf(stderr, "vorlane: %s\n", why.c_str());
            return 2;
        }
    }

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
        // Made before the first frame, so that the screens show from the first window on.
        std::optional<Quarvel::TerminalFrontEnd> front;
        if (terminal) front.emplace(host, console, std::cout);
        host.LoadScene("Launch");
        // Two steps: the launcher wakes and asks for "Game", then the entry object wakes.
        host.RunFrames(2);
        if (!StartupFailed() && front) {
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
    }
    // The quit's save counts too: a run that kept nothing of the player's progress has failed.
    if (status == 0 && Vorlane::EverySaveFailed()) {
        Quarvel::LogPrinter::Error("no save of this run could be written (see the errors above)");
        status = 1;
    }
    return status;
}
