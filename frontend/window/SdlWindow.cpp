/*
 * Fits the game's fixed-size screen into a resizable SDL window and maps window points back onto
 * it. BeginFrame, Present and WindowToScreen each work out the letterbox from the renderer's
 * current output size, so drawing, bars and input stay in step after a resize. A window frame runs
 * BeginFrame, the drawing, then Present; a picture runs BeginPicture, the drawing, then ReadPixels
 * or SaveScreenshot. The renderer's target and viewport are the state these calls share, and
 * reading takes whatever was set last.
 */
#include "frontend/window/SdlWindow.h"

#include "frontend/window/ImageFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

// Drivers without a screen of their own: the window is the game's screen, unscaled.
bool Headless(const char* driver) { return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0); }

// Without a screen of its own, the window is sized as on a common desktop display.
constexpr int HeadlessDisplayHeight = 1080;

// Portrait, as tall as the display's usable area allows (the game's size at most).
void WindowSize(Vec2 screen, bool headless, int& w, int& h) {
    // The full game size goes in first, so the early return below leaves a usable size when the
    // display's bounds are unknown.
    w = static_cast<int>(screen.x);
    h = static_cast<int>(screen.y);
    SDL_Rect usable{0, 0, 0, HeadlessDisplayHeight};
    if (!headless && (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)) return;
    // For a 1242 x 2688 screen and 1080 usable pixels, the height becomes 1015 (94% of 1080) and
    // the width 469. The width follows from the height already rounded, which keeps the proportion
    // close.
    const float scale = std::min(1.0f, static_cast<float>(usable.h) * 0.94f / screen.y);
    h = std::max(200, static_cast<int>(screen.y * scale));
    w = std::max(100, static_cast<int>(std::lround(static_cast<float>(h) * screen.x / screen.y)));
}

// Where the screen lands in a window of w x h: in proportion, centred.
SDL_Rect Letterbox(Vec2 screen, int w, int h) {
    // The smaller ratio makes both sides fit. A 1242 x 2688 screen in a 1000 x 1344 window has
    // scale 0.5: a box of 621 x 1344 at x 189, y 0.
    const float scale = std::min(static_cast<float>(w) / screen.x, static_cast<float>(h) / screen.y);
    SDL_Rect r;
    // At least one pixel each way, because WindowToScreen divides by the box's sides.
    r.w = std::max(1, static_cast<int>(screen.x * scale));
    r.h = std::max(1, static_cast<int>(screen.y * scale));
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

} // namespace

// On every early return the half-built object is destroyed, and its destructor frees just what was
// made. The reason is copied into `why` before that, while SDL still holds its error.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& why) {
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    self->screen_ = options.screen;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    self->videoStarted_ = true;
    // The driver is known only once the video subsystem has started.
    const bool headless = Headless(SDL_GetCurrentVideoDriver());
    // Without a screen the window's pixels stay plain memory: no GL library is loaded for them.
    if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = static_cast<int>(options.size.x), h = static_cast<int>(options.size.y);
    // One missing side discards both: a given width without a height is replaced too.
    if (w <= 0 || h <= 0) WindowSize(options.screen, headless, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (self->window_ == nullptr) {
        why = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    const bool software = options.software || headless;
    if (!software) self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Reached for the software choice and also when no accelerated renderer could be made. Both
    // kinds ask for target textures, which BeginPicture needs.
    if (self->renderer_ == nullptr) self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (self->renderer_ == nullptr) {
        why = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(self->renderer_, SDL_BLENDMODE_BLEND);
    return self;
}

// Children go before parents: the texture belongs to the renderer, the renderer to the window.
// Textures that others made with this renderer are freed with it, so their owners must be
// destroyed earlier.
SdlWindow::~SdlWindow() {
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

float SdlWindow::BeginFrame() {
    // The target is reset before the size is asked for, since SDL reports the size of the current
    // target, which may still be the picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect box = Letterbox(screen_, w, h);
    SDL_RenderSetViewport(renderer_, &box);
    return static_cast<float>(box.w) / screen_.x;
}

bool SdlWindow::BeginPicture(std::string& why) {
    // Made on first use and kept for later pictures; screen_ does not change after Open, so its
    // size stays right. Earlier contents remain until the caller clears them.
    if (target_ == nullptr)
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, static_cast<int>(screen_.x), static_cast<int>(screen_.y));
    if (target_ == nullptr || SDL_SetRenderTarget(renderer_, target_) != 0) {
        why = std::string("cannot make the screen's picture (") + SDL_GetError() + ")";
        return false;
    }
    SDL_RenderSetViewport(renderer_, nullptr);
    return true;
}

void SdlWindow::Present() {
    // The frame's clear covered the whole window; the bars are drawn over it.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect box = Letterbox(screen_, w, h);
    // The bars lie outside the frame's viewport, so viewport and clip must be lifted or the fills
    // would be cut away.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 12, 12, 14, 255);
    // Left, right, top, bottom. The right and bottom bars take what is left over, so an odd
    // remainder leaves no gap: in the 1000-wide example the left bar is 189 and the right one 190.
    const SDL_Rect bars[4] = {{0, 0, box.x, h}, {box.x + box.w, 0, w - box.x - box.w, h}, {box.x, 0, box.w, box.y}, {box.x, box.y + box.h, box.w, h - box.y - box.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::WindowToScreen(float x, float y, Vec2& screen) const {
    // Mouse events come in window points; the renderer may have more pixels (high density).
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // A window without an area leaves `screen` untouched; a point in the bars still sets it,
    // beyond the screen's range, and returns false.
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return false;
    const float px = x * static_cast<float>(pw) / static_cast<float>(ww);
    const float py = y * static_cast<float>(ph) / static_cast<float>(wh);
    SDL_Rect box = Letterbox(screen_, pw, ph);
    const float u = (px - static_cast<float>(box.x)) / static_cast<float>(box.w);
    const float v = (py - static_cast<float>(box.y)) / static_cast<float>(box.h);
    // v runs down from the top, so it is flipped for a y that runs up.
    screen = {u * screen_.x, (1 - v) * screen_.y};
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool SdlWindow::ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h, std::string& why) {
    // The viewport decides what is read. Read a window frame before Present, which widens the
    // viewport to the whole window, bars included, and after which SDL does not promise the back
    // buffer's contents.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    w = viewport.w;
    h = viewport.h;
    rgb.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
        why = std::string("cannot read the screen (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string& why) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!ReadPixels(rgb, w, h, why)) return false;
    return ImageFile::IsPngName(path) ? ImageFile::WritePng(path, w, h, rgb, why) : ImageFile::WriteBmp(path, w, h, rgb, why);
}

} // namespace Platform
