#pragma once
// The game in a desktop window: each frame handles the window's events (WindowInput), runs one
// frame of the host, draws the tree (SceneRenderer) with the designers' overlay and shows it.
//
// Opened before the game boots, so that a missing display fails at once; Attach gives it the
// host. Escape and closing the window quit the host, which saves, as the game's quit does.
#include "frontend/window/Banner.h"
#include "frontend/window/GameWindow.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class Host;
class NodeOverlay;
class SceneRenderer;
class WindowInput;

class WindowFrontEnd final : public GameWindow {
public:
    using Options = GameWindow::Options;
    // nullptr with the reason when the window or the font cannot be opened.
    static std::unique_ptr<WindowFrontEnd> Open(const Options& options, std::string& why);
    ~WindowFrontEnd() override;

    void Attach(Host& host) override;
    // Events, one frame of the host and its picture; in real time it then waits for the frame's
    // end at the host's frame rate. False once the host quit (or was asked to).
    bool Frame(bool realTime) override;
    // Handles the waiting events; false when they asked to quit (the host has quit then).
    bool PumpEvents();
    // Draws the tree as it is now at the window's size and shows it, unless it is the picture
    // shown already.
    void Draw() override;
    // Draws the game's screen at its full size, apart from the window, and writes it.
    bool SaveScreenshot(const std::string& path, std::string& why) override;
    // How many frames were shown in the window.
    int64_t Presented() const { return presented_; }

    // The strip across the top while `text` is not empty (from the next Draw on).
    void SetBanner(std::string text) override { banner_.Set(std::move(text)); }

    SdlWindow& Window() { return *window_; }
    SceneRenderer& Renderer() { return *renderer_; }
    WindowInput& Input() { return *input_; }

private:
    WindowFrontEnd() = default;
    void Record(float scale);

    Host* host_ = nullptr;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<WindowInput> input_;
    std::unique_ptr<NodeOverlay> overlay_;
    Banner banner_;
    int64_t presented_ = 0;
};

} // namespace Platform
