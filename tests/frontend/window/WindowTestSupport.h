#pragma once
// A window for drawing tests: SDL's offscreen driver (no display needed), the software renderer,
// a small screen for speed, the default font; and the pixels drawn.
#include "support/AllocationCounter.h"
#include "platform/Host.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

using namespace Platform;

// Every window of the tests opens on the offscreen driver, set before SDL starts.
inline void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

// A press or release of the left mouse button at window pixel (x, y).
inline SDL_Event LeftButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

inline Rgb ToRgb(Color c) {
    auto v = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    return {v(c.r), v(c.g), v(c.b)};
}

// Channels within `tolerance` of each other.
inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class DrawingFixture : public ::testing::Test {
protected:
    static constexpr float Width = 400, Height = 300;

    void SetUp() override {
        UseOffscreenVideo();
        host.SetScreenSize(Width, Height);
        WindowOptions options;
        options.screen = {Width, Height}; // small enough to be the window's size too
        options.software = true;
        options.hidden = true;
        std::string why;
        window = SdlWindow::Open(options, why);
        ASSERT_TRUE(window) << why;
        text = TextCache::Open(window->Renderer(), TextCache::DefaultFont, why);
        ASSERT_TRUE(text) << why;
        renderer = std::make_unique<SceneRenderer>(window->Renderer(), *text, options.screen);
    }
    void TearDown() override {
        renderer.reset();
        text.reset();
        window.reset();
    }

    // Draws the host's tree and reads it back.
    void Draw() {
        window->BeginFrame();
        renderer->Draw(host);
        renderer->GetPainter().Submit();
        std::string why;
        ASSERT_TRUE(window->ReadPixels(pixels, why)) << why;
    }
    // Allocations over a few more frames of the same tree, drawn without reading back.
    size_t SteadyFrameAllocations(int frames = 3) {
        TestSupport::AllocationCounter counter;
        for (int i = 0; i < frames; ++i) {
            window->BeginFrame();
            renderer->Draw(host);
            renderer->GetPainter().Submit();
        }
        return counter.Count();
    }
    // The pixel at screen point (x, y), pixels from the bottom left as the game counts them.
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(Height - 1 - y);
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(Width) + static_cast<size_t>(px)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The pixel at (x, y) of the target, pixels from the top left as SDL counts them.
    Rgb AtTarget(float x, float y) const { return At(x, Height - 1 - y); }
    Rgb Background() const { return ToRgb(SceneRenderer::Background); }
    // How many pixels of the box (screen points, bottom left and size) differ from the background.
    int Changed(float x, float y, float w, float h) const {
        int n = 0;
        for (float yy = y; yy < y + h; ++yy)
            for (float xx = x; xx < x + w; ++xx) n += At(xx, yy) == Background() ? 0 : 1;
        return n;
    }

    Host host;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<SceneRenderer> renderer;
    std::vector<uint8_t> pixels;
};

} // namespace windowtest
