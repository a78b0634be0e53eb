#pragma once
// Which front end plays the game: the window, the terminal or none (headless).
//
// Without a forcing flag: a screenshot needs the window; --console and --script play through the
// terminal; a frame count alone runs headless; else the window when there is a display, the
// terminal on a terminal, headless otherwise. A window chosen so that cannot open falls back to
// what the choice would be without a display. --window, --terminal and --headless force one; a
// forced window without a display, and flags the forced front end cannot serve, stop the run.
#include <optional>
#include <string>

namespace Vorlane {

enum class FrontEnd { Window, Terminal, Headless };
const char* FrontEndName(FrontEnd frontEnd);

struct FrontEndRequest {
    std::optional<FrontEnd> forced;
    bool display = false;  // a display to open a window on (SDL's offscreen driver counts)
    bool terminal = false; // standard input is a terminal
    bool console = false;
    bool script = false;
    bool frames = false;
    bool screenshot = false;
};

struct FrontEndChoice {
    FrontEnd frontEnd = FrontEnd::Headless;
    // When the chosen window cannot open: what plays instead (none for a window that must open).
    std::optional<FrontEnd> fallback;
    int status = 0;  // not 0: the run stops with this exit status at once
    std::string why; // then, the reason
};

FrontEndChoice ChooseFrontEnd(const FrontEndRequest& request);

// Whether a window can be asked for: an X or Wayland display, or a video driver named for SDL.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver);
// The same from the environment.
bool DisplayAvailable();

} // namespace Vorlane
