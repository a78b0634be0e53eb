#pragma once
// The desktop window: SDL's video, a renderer and a target texture of the game's screen size.
//
// Everything is drawn into the target in screen pixels (SceneRenderer); Present scales it into the
// window, kept in proportion with bars beside it, and WindowToScreen maps a window point back to
// the game's screen (pixels from the bottom left). The window starts portrait, as tall as fits the
// display, and can be resized. Screenshots read the target, so they have the screen's size
// whatever the window's.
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
    // Makes the target the place where drawing goes.
    void BeginFrame();
    // Shows the target in the window.
    void Present();
    // A window point (SDL's pixels, y down) as a screen point; false outside the drawn area.
    bool WindowToScreen(float x, float y, Vec2& screen) const;
    // The target's pixels: rows of width * 3 bytes (RGB), the top row first; false with the reason.
    bool ReadPixels(std::vector<uint8_t>& rgb, std::string& why);
    // Writes the target as PNG (".png") or BMP (any other name); false with the reason.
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
