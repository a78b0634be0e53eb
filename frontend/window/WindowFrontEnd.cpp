/*
 * Turns window events into host input, advances the host one frame, then records the scene,
 * overlay and banner into a painter that is submitted when the recording differs from the last.
 * Open builds the drawing parts without a host. Attach supplies the host and creates the input,
 * and since the frame, draw and screenshot paths dereference both unchecked, it must come before
 * them.
 */
#include "frontend/window/WindowFrontEnd.h"

#include "platform/Host.h"
#include "platform/PointerRouter.h"
#include "frontend/window/NodeOverlay.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/TextCache.h"
#include "frontend/window/WindowInput.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace Platform {

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const Options& options, std::string& why) {
    std::unique_ptr<WindowFrontEnd> self(new WindowFrontEnd());
    self->window_ = SdlWindow::Open(options.window, why);
    if (!self->window_) return nullptr;
    self->text_ = TextCache::Open(self->window_->Renderer(), options.font, why);
    if (!self->text_) return nullptr;
    self->renderer_ = std::make_unique<SceneRenderer>(self->window_->Renderer(), *self->text_, options.window.screen);
    self->overlay_ = std::make_unique<NodeOverlay>();
    return self;
}

// Textures go before the renderer, the renderer before the video.
WindowFrontEnd::~WindowFrontEnd() {
    // WindowInput keeps a raw pointer to the window, so it goes first. After an Open that failed
    // halfway, some of these are still null and resetting them does nothing.
    input_.reset();
    renderer_.reset();
    text_.reset();
    window_.reset();
}

void WindowFrontEnd::Attach(Host& host) {
    host_ = &host;
    input_ = std::make_unique<WindowInput>(host.Pointers(), window_->ScreenSize(), window_.get());
}

bool WindowFrontEnd::PumpEvents() {
    SDL_Event event;
    bool quit = false;
    // The queue is drained even after a quit event, so the events behind it are still handled.
    while (SDL_PollEvent(&event) != 0) {
        switch (input_->Handle(event)) {
        case WindowInput::Action::Quit: quit = true; break;
        case WindowInput::Action::ToggleOverlay: overlay_->Toggle(); break;
        case WindowInput::Action::Redraw: renderer_->GetPainter().Invalidate(); break;
        case WindowInput::Action::None: break;
        }
    }
    if (quit && !host_->HasQuit()) host_->Quit();
    return !quit;
}

void WindowFrontEnd::Record(float scale) {
    renderer_->SetScale(scale);
    renderer_->Draw(*host_);
    if (overlay_->Shown()) NodeOverlay::DrawLines(*renderer_, *host_);
    overlay_->Draw(*renderer_, host_->Pointers(), input_->PointerPosition(), input_->PointerInside());
    banner_.Draw(*renderer_);
}

void WindowFrontEnd::Draw() {
    const float scale = window_->BeginFrame();
    Record(scale);
    Painter& painter = renderer_->GetPainter();
    // The window keeps showing the last picture while nothing drawn changed.
    if (painter.Unchanged()) return;
    // Reached only for a changed picture, so presented_ does not count skipped frames.
    painter.Submit();
    window_->Present();
    ++presented_;
}

bool WindowFrontEnd::SaveScreenshot(const std::string& path, std::string& why) {
    if (!window_->BeginPicture(why)) return false;
    Record(1);
    renderer_->GetPainter().Submit();
    const bool saved = window_->SaveScreenshot(path, why);
    // The window's last picture is not the one submitted now.
    renderer_->GetPainter().Invalidate();
    return saved;
}

bool WindowFrontEnd::Frame(bool realTime) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!PumpEvents() || host_->HasQuit()) return false;
    // A rate of zero or less falls back to 60. At 50, the host gets a step of 0.02 s and the frame
    // ends 20000 microseconds after its start.
    const int fps = host_->TargetFrameRate() > 0 ? host_->TargetFrameRate() : 60;
    host_->RunFrames(1, realTime ? 1.0 / fps : -1);
    Draw();
    // The deadline counts from before the events were pumped, so time spent working shortens the
    // sleep, and a frame that overran does not sleep.
    if (realTime) std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / fps));
    return !host_->HasQuit();
}

} // namespace Platform
