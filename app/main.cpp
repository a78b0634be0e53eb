// vorlane: boots the game on the headless platform host and runs frames until asked to quit.
#include "Boot.h"
#include "GameInstall.h"

#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/StartupMilestones.h"
#include "platform/Console.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_quitRequested{false};

void OnSignal(int) { g_quitRequested = true; }

struct Options {
    std::optional<long> frames;
    std::string dataDir;
    std::string saveDir;
    bool trace = false;
    bool console = false;
    std::string script;
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vorlane [--frames N] [--data DIR] [--save-dir DIR] [--trace] [--console] [--script FILE]\n"
                 "  --frames N      run N frames headless, then quit\n"
                 "  --data DIR      the data folder (table assets and templates)\n"
                 "  --save-dir DIR  the folder of the save file\n"
                 "  --trace         print each milestone of the start-up as it happens\n"
                 "  --console       read debug console commands from standard input\n"
                 "  --script FILE   run the debug console commands of FILE, one a line\n"
                 "  --help          this text\n");
}

// Returns the exit status to stop with, or nothing to go on.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vorlane: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (v == nullptr) return 2;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || n < 0) {
                std::fprintf(stderr, "vorlane: --frames needs a whole number of frames, not '%s'\n", v);
                Usage(stderr);
                return 2;
            }
            options.frames = n;
        } else if (arg == "--data") {
            const char* v = value("--data");
            if (v == nullptr) return 2;
            options.dataDir = v;
        } else if (arg == "--save-dir") {
            const char* v = value("--save-dir");
            if (v == nullptr) return 2;
            options.saveDir = v;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (v == nullptr) return 2;
            options.script = v;
        } else {
            std::fprintf(stderr, "vorlane: unknown flag '%s'\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

void RunFrames(Platform::Host& host, const Options& options) {
    if (options.frames) {
        long left = *options.frames;
        while (left > 0 && !host.HasQuit() && !g_quitRequested) {
            int step = static_cast<int>(std::min<long>(left, 1000));
            host.RunFrames(step);
            left -= step;
        }
        return;
    }
    // Interactive: real-time frames at the target frame rate until asked to quit.
    std::fprintf(stderr, "vorlane is running (headless). Ctrl+C quits and saves; --console reads commands.\n");
    using Clock = std::chrono::steady_clock;
    while (!host.HasQuit() && !g_quitRequested) {
        auto start = Clock::now();
        int fps = host.TargetFrameRate() > 0 ? host.TargetFrameRate() : 60;
        host.RunFrames(1, 1.0 / fps);
        std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / fps));
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto status = Parse(argc, argv, options)) return *status;

    if (!options.dataDir.empty()) Platform::ResourceFolder::SetDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) Platform::FileStore::SetSaveFolder(options.saveDir);

    Platform::Console console;
    Vorlane::RegisterConsoleCommands(console);
    if (!options.script.empty() && !console.LoadScript(options.script)) return 2;
    if (options.console) console.ReadStandardInput();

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
        host.LoadScene("Launch");
        // Two steps: the launcher wakes and asks for "Game", then the entry object wakes.
        host.RunFrames(2);
        Quarvel::Global* global = Quarvel::Global::Instance();
        if (global == nullptr || global->StartupFailed()) {
            Quarvel::LogPrinter::Error("start-up failed");
            status = 1;
        }
        if (status == 0) RunFrames(host, options);
        if (status == 0 && !Quarvel::StartupMilestones::Finished()) {
            Quarvel::LogPrinter::Error("start-up did not reach its end (see the errors above)");
            status = 1;
        }
        if (!host.HasQuit()) host.Quit();
        Quarvel::StartupMilestones::SetSink(nullptr);
    }
    return status;
}
