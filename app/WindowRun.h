#pragma once
// The game played in the window: frames in real time until the player quits, or --frames of them
// as fast as they go; a script's lines run once the start-up ended, through the terminal's
// commands; --screenshot writes the last frame.
//
// The window lives in a module beside the executable (WindowModuleName), opened only when a window
// is asked for: a headless or terminal run loads no display or sound library.
#include "Boot.h"

#include "frontend/window/GameWindow.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Console;
class Host;
} // namespace Platform

namespace Vorlane {

// The window as the executable opens it: the game's screen, the software renderer under SDL's
// offscreen driver.
Platform::GameWindow::Options WindowFrontEndOptions();

inline constexpr const char* WindowModuleName = "vorlane-window.so";
// The module's path: beside the running executable.
std::string WindowModulePath();
// Loads the module at `modulePath` (once per process; it stays loaded) and opens the window;
// nullptr with the reason when the module is missing or the window cannot open.
std::unique_ptr<Platform::GameWindow> OpenWindow(const std::string& modulePath, const Platform::GameWindow::Options& options, std::string& why);

// The window's banner: why the game cannot save, while it cannot; else empty.
std::string SaveBanner();

// Returns the exit status: 2 when a script line failed, 1 when the screenshot could not be
// written, else 0. The host has quit (and saved) on return.
int RunWindow(Platform::GameWindow& window, Platform::Host& host, Platform::Console& console, const BootOptions& options,
              std::vector<std::string> script, const std::atomic<bool>& stop);

} // namespace Vorlane
