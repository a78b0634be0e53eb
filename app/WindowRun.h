#pragma once
// The game played in the window: frames in real time until the player quits, or --frames of them
// as fast as they go; a script's lines run once the start-up ended, through the terminal's
// commands; --screenshot writes the last frame.
#include "Boot.h"

#include "frontend/window/WindowFrontEnd.h"

#include <atomic>
#include <string>
#include <vector>

namespace Platform {
class Console;
class Host;
} // namespace Platform

namespace Vorlane {

// The window as the executable opens it: the game's screen, the software renderer under SDL's
// offscreen driver.
Platform::WindowFrontEnd::Options WindowFrontEndOptions();

// The window's banner: why the game cannot save, while it cannot; else empty.
std::string SaveBanner();

// Returns the exit status: 2 when a script line failed, 1 when the screenshot could not be
// written, else 0. The host has quit (and saved) on return.
int RunWindow(Platform::WindowFrontEnd& window, Platform::Host& host, Platform::Console& console, const BootOptions& options,
              std::vector<std::string> script, const std::atomic<bool>& stop);

} // namespace Vorlane
