// vorlane: boots the game on the headless platform host and runs frames until asked to quit.
#include "Boot.h"

#include "core/Global.h"
#include "core/LogPrinter.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"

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
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vorlane [--frames N] [--data DIR] [--save-dir DIR]\n"
                 "  --frames N      run N frames headless, then quit\n"
                 "  --data DIR      the data folder (table assets and templates)\n"
                 "  --save-dir DIR  the folder of the save file\n"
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
        } else {
            std::fprintf(stderr, "vorlane: unknown flag '%s'\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto status = Parse(argc, argv, options)) return *status;

    if (!options.dataDir.empty()) Platform::ResourceFolder::SetDataDirectory(options.dataDir);
    if (!options.saveDir.empty()) Platform::FileStore::SetSaveFolder(options.saveDir);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int status = 0;
    {
        Platform::Host host;
        Vorlane::RegisterScenes(host);
        host.LoadScene("Launch");
        // Two steps: the launcher wakes and asks for "Game", then the entry object wakes.
        host.RunFrames(2);
        Quarvel::Global* global = Quarvel::Global::Instance();
        if (global == nullptr || global->StartupFailed()) {
            Quarvel::LogPrinter::Error("start-up failed");
            status = 1;
        }
        if (status == 0) {
            if (options.frames) {
                long left = *options.frames;
                while (left > 0 && !host.HasQuit() && !g_quitRequested) {
                    int step = static_cast<int>(std::min<long>(left, 1000));
                    host.RunFrames(step);
                    left -= step;
                }
            } else {
                // Interactive: real-time frames at the target frame rate until asked to quit.
                using Clock = std::chrono::steady_clock;
                while (!host.HasQuit() && !g_quitRequested) {
                    auto start = Clock::now();
                    int fps = host.TargetFrameRate() > 0 ? host.TargetFrameRate() : 60;
                    host.RunFrames(1, 1.0 / fps);
                    std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / fps));
                }
            }
        }
        if (!host.HasQuit()) host.Quit();
    }
    return status;
}
