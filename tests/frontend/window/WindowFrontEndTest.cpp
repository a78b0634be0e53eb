// The window's own loop on the offscreen driver: events waiting in SDL's queue reach the game at
// the next frame, and Escape quits the host; frames are drawn at the window's size and shown only
// when their picture changed.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "frontend/window/WindowFrontEnd.h"
#include "support/TempFolder.h"

#include <SDL.h>

#include <fstream>
#include <functional>
#include <vector>

using namespace windowtest;

namespace {

// Opens a real window on SDL's offscreen driver, pushes events into SDL's queue and checks what
// one call of Frame makes of them. A press and release waiting together become one click, F1
// leaves the game running, and Escape makes Frame return false and the host quit. The window is
// attached to the host, which is declared after it and would be destroyed first, so the window is
// released by hand at the end. The tests further down use a smaller window to check picture size,
// screenshots and when a frame is shown.
TEST(WindowFrontEndTest, QueuedClicksReachTheGameAndEscapeQuitsTheHost) {
    UseOffscreenVideo();
    Platform::WindowFrontEnd::Options options;
    options.window.hidden = true;
    options.window.size = options.window.screen * 0.5f;
    std::string why;
    std::unique_ptr<Platform::WindowFrontEnd> front = Platform::WindowFrontEnd::Open(options, why);
    ASSERT_TRUE(front) << why;
    Host host;
    int clicks = 0;
    uitest::MakeButton(uitest::MakeCanvas(host, "Canvas"), "Go", {300, 2388})->onClick.AddListener([&] { ++clicks; });
    front->Attach(host);
    // The window shows the screen at half its size: the button's centre is 150 from the left and
    // 150 from the top.
    SDL_Event down = LeftButton(SDL_MOUSEBUTTONDOWN, 150, 150), up = LeftButton(SDL_MOUSEBUTTONUP, 150, 150);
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

namespace {

// A window of half the game's screen, and a frame drawn in it.
class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseOffscreenVideo();
        Platform::WindowFrontEnd::Options options;
        options.window.hidden = true;
        options.window.software = true;
        // The screen is twice the window in both directions, so a picture drawn at the wrong one
        // of the two sizes is noticed at once.
        options.window.screen = {400, 300};
        options.window.size = {200, 150};
        std::string why;
        front = Platform::WindowFrontEnd::Open(options, why);
        ASSERT_TRUE(front) << why;
        canvas = uitest::MakeCanvas(host, "Canvas");
        box = uitest::MakeImage(canvas, "Box", {100, 100}, {80, 60});
        box->color = {0.9f, 0.1f, 0.1f, 1};
        front->Attach(host);
    }
    // Closes the window while the host it is attached to still exists. The member order, host
    // before front, gives the same order on destruction.
    void TearDown() override { front.reset(); }
    // Expects tightly packed rows of three bytes per pixel, with y counted down from the top. In a
    // picture 200 wide, (50, 100) starts at byte (100 * 200 + 50) * 3 = 60150. Nothing checks the
    // range.
    Rgb WindowAt(const std::vector<uint8_t>& rgb, int width, int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Host host;
    std::unique_ptr<Platform::WindowFrontEnd> front;
    Node* canvas = nullptr;
    Image* box = nullptr;
};

TEST_F(WindowPictureTest, AFrameIsDrawnAtTheWindowsSizeAndAScreenshotAtTheGames) {
    front->Draw();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(front->Window().ReadPixels(rgb, w, h, why)) << why;
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // The box centred at (100, 100) of the screen, 80 x 60: at (50, 50) of the window, 40 x 30.
    const Rgb red = ToRgb(box->color), background = ToRgb(SceneRenderer::Background);
    // The box is 50 above the bottom edge, hence the row 150 - 50 from the top. It spans x 30 to
    // 70 in the window, so 65 is still inside and 75 is outside.
    EXPECT_EQ(WindowAt(rgb, w, 50, 150 - 50), red);
    EXPECT_EQ(WindowAt(rgb, w, 50 + 25, 150 - 50), background);
    EXPECT_EQ(WindowAt(rgb, w, 50 + 15, 150 - 50), red);

    TestSupport::TempFolder folder("vorlane-window-picture");
    const std::string path = folder.Path() + "/shot.bmp";
    ASSERT_TRUE(front->SaveScreenshot(path, why)) << why;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> header(54);
    in.read(reinterpret_cast<char*>(header.data()), 54);
    // In a BMP header the width starts at byte 18 and the height at byte 22, low byte first. The
    // two low bytes are enough here: 400 is 0x90 and 0x01.
    EXPECT_EQ(header[18] | header[19] << 8, 400) << "the game's width";
    EXPECT_EQ(header[22] | header[23] << 8, 300);
}

TEST_F(WindowPictureTest, AFrameIsShownOnlyWhenWhatItDrawsChanged) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    // The steps run in order on one window, and each is judged against the picture the step before
    // it left. The colour is written straight into the field, so the change has to be found from
    // what is drawn. The exposed window and the screenshot each force a frame to be shown although
    // the scene is the same, and the last step checks that this lasts for one frame only.
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a new colour", [&] { box->color = {0.1f, 0.9f, 0.1f, 1}; }, true},
        {"the same colour again", [] {}, false},
        {"a hidden box", [&] { box->GetNode().SetActive(false); }, true},
        {"the window exposed again", [] {
             SDL_Event exposed{};
             exposed.type = SDL_WINDOWEVENT;
             exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&exposed);
         }, true},
        {"a screenshot taken in between", [&] {
             TestSupport::TempFolder folder("vorlane-window-picture");
             std::string why;
             EXPECT_TRUE(front->SaveScreenshot(folder.Path() + "/shot.bmp", why)) << why;
         }, true},
        {"still nothing new", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Read after the change has been made, so only what the following Frame presents is
        // counted, not anything the change itself did.
        const int64_t before = front->Presented();
        // Frame returns true even when it shows nothing new, as its result tells whether the game
        // goes on.
        EXPECT_TRUE(front->Frame(false));
        EXPECT_EQ(front->Presented() - before, step.shown ? 1 : 0);
    }
}

} // namespace
