#pragma once
// A headless game with the terminal front end made before the first frame, as the executable makes
// it, so that the first window shows; what the terminal printed is read and emptied with Take.
#include "support/HeadlessGame.h"
#include "frontend/terminal/TerminalFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace TestSupport {

class TerminalGame {
public:
    TerminalGame() {
        game.beforeBoot = [this](Platform::Host& host) { front = std::make_unique<Quarvel::TerminalFrontEnd>(host, game.Console(), out); };
    }
    // The front end goes before the game it reads.
    ~TerminalGame() { front.reset(); }

    // Boots and runs the start-up to its end.
    bool Start() {
        front.reset();
        if (!game.Boot()) return false;
        game.RunUntilStarted();
        return game.Finished();
    }
    std::string Take() {
        std::string text = out.str();
        out.str({});
        return text;
    }

    // Runs the line as typed; fails the test when the terminal refuses it. The screen after it.
    std::string Do(const std::string& line) {
        const Quarvel::TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why << "\n" << front->Screen();
        return front->Screen();
    }

    // How often part stands in text.
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    HeadlessGame game;
    std::ostringstream out;
    std::unique_ptr<Quarvel::TerminalFrontEnd> front;
};

} // namespace TestSupport
