// The booted game in the window: its start-up and frames (update, layout, draw, touches routed to the board)
// find every component they look for through the components' types, never by dynamic_cast.
#include "WindowTestSupport.h"
#include "support/HeadlessGame.h"

#include "frontend/window/WindowFrontEnd.h"
#include "platform/Component.h"

#include <SDL.h>

using namespace windowtest;

namespace {

TEST(FrameLookupTest, TheStartUpFramesAndTouchesNeverFallBackToDynamicCast) {
    UseOffscreenVideo();
    TestSupport::HeadlessGame game; // outlives the window that draws it
    Platform::WindowFrontEnd::Options options;
    options.window.hidden = true;
    options.window.software = true;
    std::string why;
    std::unique_ptr<Platform::WindowFrontEnd> front = Platform::WindowFrontEnd::Open(options, why);
    ASSERT_TRUE(front) << why;
    game.beforeBoot = [&front](Platform::Host& host) { front->Attach(host); };
    const uint64_t atBoot = Platform::ComponentType::SlowLookups();
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 600 && !game.Finished(); ++i) ASSERT_TRUE(front->Frame(false));
    ASSERT_TRUE(game.Finished());
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(front->Frame(false));
    EXPECT_EQ(Platform::ComponentType::SlowLookups(), atBoot) << "the start-up and the first frames";

    const uint64_t before = Platform::ComponentType::SlowLookups();
    for (int i = 0; i < 120; ++i) {
        if (i % 20 == 0) {
            // Touches across the screen: the board, the main screen's buttons, the world.
            const int x = 100 + (i * 37) % 400, y = 200 + (i * 53) % 700;
            SDL_Event down = LeftButton(SDL_MOUSEBUTTONDOWN, x, y), up = LeftButton(SDL_MOUSEBUTTONUP, x, y);
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
        }
        ASSERT_TRUE(front->Frame(false));
    }
    EXPECT_EQ(Platform::ComponentType::SlowLookups(), before);
    front.reset();
}

} // namespace
