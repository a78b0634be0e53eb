// The entry point of the window module (see GameWindow.h).
#include "frontend/window/GameWindow.h"
#include "frontend/window/WindowFrontEnd.h"

extern "C" __attribute__((visibility("default"))) Platform::GameWindow* VorlaneOpenGameWindow(const Platform::GameWindow::Options& options,
                                                                                                std::string& why) {
    return Platform::WindowFrontEnd::Open(options, why).release();
}
