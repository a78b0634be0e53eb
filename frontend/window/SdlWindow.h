#pragma once
// The desktop window: SDL's video and a renderer.
//
// Frames are drawn at the window's own size: the game's screen kept in proportion, centred, with
// bars beside it (BeginFrame gives the scale), and WindowToScreen maps a window point back to the
// game's screen (pixels from the bottom left). The window starts portrait, as tall as fits the
// display (a 1080-pixel one where the driver has no screen), at most the game's size, and can be
// resized. A picture of the game's full size (BeginPicture) is drawn apart, for screenshots.
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

struct WindowOptions {
    std::string title = "vorlane";
    Vec2 screen{1242, 2688};
    Vec2 size{}; // the window's size; zero: the default
    bool software = false; // the software renderer (always under the offscreen driver)
    bool hidden = false;
};

class SdlWindow {
public:
    // Opens the window; nullptr with the reason when there is no display or SDL fails.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& why);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    Vec2 ScreenSize() const { return screen_; }
    // Makes the window the place where drawing goes, its screen area the viewport; returns the
    // scale of the screen in it.
    float BeginFrame();
    // Makes a picture of the game's screen size the place where drawing goes (scale 1); false
    // with the reason.
    bool BeginPicture(std::string& why);
    // Shows what was drawn in the window, with the bars beside the screen.
    void Present();
    // A window point (SDL's pixels, y down) as a screen point; false outside the drawn area.
    bool WindowToScreen(float x, float y, Vec2& screen) const;
    // The pixels of the screen area drawn last (the window's or the picture's): rows of width * 3
    // bytes (RGB), the top row first; false with the reason.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height, std::string& why);
    bool ReadPixels(std::vector<uint8_t>& rgb, std::string& why) {
        int w = 0, h = 0;
        return ReadPixels(rgb, w, h, why);
    }
    // Writes what was drawn last as PNG (".png") or BMP (any other name); false with the reason.
    bool SaveScreenshot(const std::string& path, std::string& why);

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    Vec2 screen_{};
    bool videoStarted_ = false;
};

} // namespace Platform
