// The window's own loop on the offscreen driver: events waiting in SDL's queue reach the game at
// the next frame, and Escape quits the host.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "frontend/window/WindowFrontEnd.h"

#include <SDL.h>

using namespace windowtest;

namespace {

SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(WindowFrontEndTest, QueuedClicksReachTheGameAndEscapeQuitsTheHost) {
    UseOffscreenVideo();
    Platform::WindowFrontEnd::Options options;
    options.window.hidden = true;
    std::string why;
    std::unique_ptr<Platform::WindowFrontEnd> front = Platform::WindowFrontEnd::Open(options, why);
    ASSERT_TRUE(front) << why;
    Host host;
    int clicks = 0;
    uitest::MakeButton(uitest::MakeCanvas(host, "Canvas"), "Go", {300, 2388})->onClick.AddListener([&] { ++clicks; });
    front->Attach(host);
    // The window is the screen on this driver: the button's centre is 300 from the left and 300
    // from the top.
    SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, 300, 300), up = Button(SDL_MOUSEBUTTONUP, 300, 300);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    EXPECT_TRUE(front->Frame(false));
    EXPECT_EQ(clicks, 1);
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    EXPECT_TRUE(front->Frame(false)) << "the overlay shows, the game goes on";
    SDL_Event escape = f1;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    EXPECT_FALSE(front->Frame(false));
    EXPECT_TRUE(host.HasQuit());
    front.reset();
}

} // namespace
