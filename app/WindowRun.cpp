/*
 * Loads the window module, opens a window from it and drives the game there. The caller owns the
 * window that OpenWindow returns and passes it to RunWindow. That draws once, runs a script if
 * there is one, then loops over frames until something ends the run, and closes with a last draw,
 * the optional screenshot and the host's quit.
 */
#include "WindowRun.h"

#include "core/Global.h"
#include "core/SaveIOComponent.h"
#include "platform/Host.h"
#include "frontend/terminal/TerminalFrontEnd.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace Vorlane {

namespace {

// A missing Global does not count as a failed start-up here.
bool Live(Platform::Host& host, const std::atomic<bool>& stop) {
    Quarvel::Global* global = Quarvel::Global::Instance();
    return !host.HasQuit() && !stop && !(global != nullptr && global->StartupFailed());
}

} // namespace

std::string SaveBanner() { return Quarvel::SaveIOComponentSystem::FailureNotice(); }

Platform::GameWindow::Options WindowFrontEndOptions() {
    Platform::GameWindow::Options options;
    options.window.title = "vorlane";
    return options;
}

std::string WindowModulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // For an executable at /opt/game/vorlane this gives /opt/game/vorlane-window.so. If the link
    // cannot be read, the bare name remains, which dlopen looks up on the library search path.
    return (error ? std::filesystem::path(WindowModuleName) : self.parent_path() / WindowModuleName).string();
}

std::unique_ptr<Platform::GameWindow> OpenWindow(const std::string& modulePath, const Platform::GameWindow::Options& options, std::string& why) {
    // Never closed: the window's code must outlive every object it made.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = "the window module cannot be loaded (" + std::string(dlerror()) + ")";
        return nullptr;
    }
    // The cast is unchecked: the module must export the symbol with exactly this function type.
    auto open = reinterpret_cast<Platform::OpenGameWindowFunction>(dlsym(module, Platform::OpenGameWindowSymbol));
    if (open == nullptr) {
        why = "the window module " + modulePath + " has no entry point " + Platform::OpenGameWindowSymbol;
        return nullptr;
    }
    return std::unique_ptr<Platform::GameWindow>(open(options, why));
}

int RunWindow(Platform::GameWindow& window, Platform::Host& host, Platform::Console& console, const BootOptions& options,
              std::vector<std::string> script, const std::atomic<bool>& stop) {
    // The count starts before the script, so its frames use up the same budget: from frame 2, 100
    // frames end at 102, and a script that takes 30 leaves 70 for the loop. -1 means no limit.
    const int64_t end = options.frames ? host.FrameCount() + *options.frames : -1;
    int status = 0;
    window.Draw();
    if (!script.empty()) {
        // The terminal's commands run the lines (they wait for the start-up); its screens go to
        // standard output as in the terminal, and it lets go of the console afterwards.
        Quarvel::TerminalFrontEnd terminal(host, console, std::cout);
        Quarvel::TerminalFrontEnd::RunOptions run;
        run.scriptName = options.script;
        run.script = std::move(script);
        run.realTime = false;
        status = terminal.Run(run, stop);
    }
    const bool realTime = !options.frames;
    if (realTime) std::fprintf(stderr, "vorlane is running in a window. Escape or closing it saves and quits; F1 names what is under the pointer.\n");
    while (Live(host, stop) && (end < 0 || host.FrameCount() < end)) {
        // Asked anew each frame, because saving can start to fail or recover during play.
        window.SetBanner(SaveBanner());
        if (!window.Frame(realTime)) break;
    }
    // The last frame may have changed the save state, so the banner and picture are renewed before
    // the screenshot.
    window.SetBanner(SaveBanner());
    window.Draw();
    if (!options.screenshot.empty()) {
        std::string why;
        if (!window.SaveScreenshot(options.screenshot, why)) {
            std::fprintf(stderr, "vorlane: the screenshot failed: %s\n", why.c_str());
            // A failed script's status is kept over the screenshot's 1.
            if (status == 0) status = 1;
        }
    }
    if (!host.HasQuit()) host.Quit();
    return status;
}

} // namespace Vorlane
