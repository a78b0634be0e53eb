/*
 * Reduces the parsed flags, and what is known of the terminal and display, to one front end or to
 * a stop with an exit status and a reason. ChooseFrontEnd returns at the first rule that fits, so
 * the order of its tests is the precedence, with forced flags ahead of implied ones. A caller has
 * to look at status before frontEnd, because a stop leaves frontEnd at its default, Headless.
 */
#include "FrontEndChoice.h"

#include <cstdlib>

namespace Vorlane {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

FrontEndChoice Stop(int status, std::string why) {
    FrontEndChoice choice;
    choice.status = status;
    choice.why = std::move(why);
    return choice;
}

FrontEndChoice Pick(FrontEnd frontEnd, std::optional<FrontEnd> fallback = std::nullopt) {
    FrontEndChoice choice;
    choice.frontEnd = frontEnd;
    choice.fallback = fallback;
    return choice;
}

// The console clash is tested before the display, so a request with both problems stops with
// status 2, not 1. No fallback is set, since the asker cannot do without the window.
FrontEndChoice Window(const FrontEndRequest& r, const char* asker) {
    if (r.console) return Stop(2, "--console reads commands in the terminal; it cannot go with " + std::string(asker));
    if (!r.display)
        return Stop(1, std::string(asker) +
                           " needs a display, and there is none: DISPLAY and WAYLAND_DISPLAY are not set (SDL_VIDEODRIVER=offscreen "
                           "draws without one)");
    return Pick(FrontEnd::Window);
}

} // namespace

const char* FrontEndName(FrontEnd frontEnd) {
    switch (frontEnd) {
    case FrontEnd::Window: return "window";
    case FrontEnd::Terminal: return "terminal";
    case FrontEnd::Headless: return "headless";
    }
    return "?";
}

FrontEndChoice ChooseFrontEnd(const FrontEndRequest& r) {
    if (r.forced == FrontEnd::Window) return Window(r, "--window");
    // A forced window has already returned, so forced means terminal or headless here.
    if (r.forced && r.screenshot) return Stop(2, "--screenshot needs the window; it cannot go with --" + std::string(FrontEndName(*r.forced)));
    if (r.forced == FrontEnd::Terminal) return Pick(FrontEnd::Terminal);
    if (r.forced == FrontEnd::Headless) {
        if (r.console || r.script) return Stop(2, std::string(r.console ? "--console" : "--script") + " needs the terminal or the window; it cannot go with --headless");
        return Pick(FrontEnd::Headless);
    }
    if (r.screenshot) return Window(r, "--screenshot");
    if (r.console || r.script) return Pick(FrontEnd::Terminal);
    if (r.frames) return Pick(FrontEnd::Headless);
    // With a display and a terminal the choice is Window, falling back to Terminal.
    const FrontEnd without = r.terminal ? FrontEnd::Terminal : FrontEnd::Headless;
    if (r.display) return Pick(FrontEnd::Window, without);
    return Pick(without);
}

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver) {
    return Set(display) || Set(waylandDisplay) || Set(videoDriver);
}

bool DisplayAvailable() { return DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER")); }

} // namespace Vorlane
