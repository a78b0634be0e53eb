#pragma once
// The window front end as the executable sees it. The executable opens it at run time from a
// module built beside it, so that a run without a window loads no display or sound library; this
// header needs none of SDL's.
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"

#include <string>

namespace Platform {

class Host;

class GameWindow {
public:
    struct Options {
        WindowOptions window;
        std::string font = TextCache::DefaultFont;
    };
    virtual ~GameWindow() = default;

    virtual void Attach(Host& host) = 0;
    // Events, one frame of the host and its picture; false once the host quit (or was asked to).
    virtual bool Frame(bool realTime) = 0;
    // Draws the tree as it is now and shows it.
    virtual void Draw() = 0;
    virtual void SetBanner(std::string text) = 0;
    // Writes the game's screen as PNG (".png") or BMP; false with the reason.
    virtual bool SaveScreenshot(const std::string& path, std::string& why) = 0;
};

// The module's one entry point, found by its name: opens the window, nullptr with the reason.
using OpenGameWindowFunction = GameWindow* (*)(const GameWindow::Options& options, std::string& why);
inline constexpr const char* OpenGameWindowSymbol = "VorlaneOpenGameWindow";

} // namespace Platform
