// Which front end plays: the window with a display, else the terminal on a terminal, else none;
// the forcing flags, and the runs they refuse.
#include "app/FrontEndChoice.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

using namespace Vorlane;

namespace {

// Short names for the forced, chosen and fallback columns of the table below.
constexpr auto W = FrontEnd::Window;
constexpr auto T = FrontEnd::Terminal;
constexpr auto H = FrontEnd::Headless;

// The rows fill this by position, so the field order is part of the table. The two bools side by
// side would swap without a compile error: "true, false" means a display and no terminal.
struct Row {
    const char* name;
    // Empty when no forcing flag is given.
    std::optional<FrontEnd> forced;
    bool display, terminal;
    const char* flags; // c console, s script, f frames, p screenshot
    // Compared only when status is 0; in the refused rows the H here is just a filler.
    FrontEnd chosen;
    // Empty when no second choice is expected. In the table only an unforced window without other
    // flags has one: the terminal if there is one, else headless.
    std::optional<FrontEnd> fallback;
    // 0 for a run that goes ahead, 1 when the window or a screenshot lacks a display, 2 when the
    // flags contradict each other.
    int status;
};

// Each letter sets one flag wherever it stands: "sfp" gives script, frames and screenshot but no
// console, and "" leaves all four false.
FrontEndRequest Request(const Row& row) {
    FrontEndRequest r;
    r.forced = row.forced;
    r.display = row.display;
    r.terminal = row.terminal;
    const std::string flags = row.flags;
    r.console = flags.find('c') != std::string::npos;
    r.script = flags.find('s') != std::string::npos;
    r.frames = flags.find('f') != std::string::npos;
    r.screenshot = flags.find('p') != std::string::npos;
    return r;
}

TEST(FrontEndChoiceTest, DisplayTerminalAndEachForcingFlag) {
    // The rows also fix which flag wins: "f" alone stays headless, yet "sf" goes to the terminal
    // and "fp" to the window, so a script or a screenshot outranks a frame count.
    const Row rows[] = {
        // Nothing forced.
        {"a display and a terminal", std::nullopt, true, true, "", W, T, 0},
        {"a display, no terminal", std::nullopt, true, false, "", W, H, 0},
        {"a terminal, no display", std::nullopt, false, true, "", T, std::nullopt, 0},
        {"neither", std::nullopt, false, false, "", H, std::nullopt, 0},
        {"a frame count stays headless", std::nullopt, true, true, "f", H, std::nullopt, 0},
        {"a script plays in the terminal", std::nullopt, true, false, "sf", T, std::nullopt, 0},
        {"the console plays in the terminal", std::nullopt, true, false, "c", T, std::nullopt, 0},
        {"a screenshot takes the window", std::nullopt, true, false, "fp", W, std::nullopt, 0},
        {"a screenshot without a display", std::nullopt, false, true, "fp", H, std::nullopt, 1},
        // --window.
        {"window with a display", W, true, false, "", W, std::nullopt, 0},
        {"window with a display and a script", W, true, true, "sfp", W, std::nullopt, 0},
        {"window without a display", W, false, true, "", H, std::nullopt, 1},
        {"window and the console", W, true, true, "c", H, std::nullopt, 2},
        // --terminal.
        {"terminal with a display", T, true, true, "", T, std::nullopt, 0},
        {"terminal without a terminal", T, false, false, "f", T, std::nullopt, 0},
        {"terminal and a screenshot", T, true, true, "p", H, std::nullopt, 2},
        // --headless.
        {"headless with a display and a terminal", H, true, true, "", H, std::nullopt, 0},
        {"headless and a script", H, false, false, "s", H, std::nullopt, 2},
        {"headless and the console", H, false, true, "c", H, std::nullopt, 2},
        {"headless and a screenshot", H, true, false, "p", H, std::nullopt, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FrontEndChoice choice = ChooseFrontEnd(Request(row));
        EXPECT_EQ(choice.status, row.status) << choice.why;
        // Ties the reason to the status in both directions: a refusal must explain itself, and an
        // accepted run must carry no reason.
        EXPECT_EQ(choice.why.empty(), row.status == 0) << choice.why;
        if (row.status != 0) continue;
        EXPECT_EQ(choice.frontEnd, row.chosen) << FrontEndName(choice.frontEnd);
        // An empty optional equals only another empty one, so a fallback that nobody asked for
        // fails as well.
        EXPECT_EQ(choice.fallback, row.fallback);
    }
}

TEST(FrontEndChoiceTest, ADisplayIsAnXOrWaylandDisplayOrANamedVideoDriver) {
    EXPECT_FALSE(DisplayAvailable(nullptr, nullptr, nullptr));
    // An environment variable that is set but empty counts the same as one that is not set.
    EXPECT_FALSE(DisplayAvailable("", "", ""));
    EXPECT_TRUE(DisplayAvailable(":0", nullptr, nullptr));
    EXPECT_TRUE(DisplayAvailable(nullptr, "wayland-0", nullptr));
    // Any one of the three is enough, and a named driver counts even though "offscreen" puts
    // nothing on a screen.
    EXPECT_TRUE(DisplayAvailable(nullptr, nullptr, "offscreen"));
}

TEST(FrontEndChoiceTest, AForcedWindowWithoutADisplayFailsAtOnceWithTheReason) {
    namespace fs = std::filesystem;
    TestSupport::TempFolder saves("vorlane-choice-saves");
    const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
    const auto start = std::chrono::steady_clock::now();
    // env -u removes the three variables for the child process only, so the result does not depend
    // on the machine running the test. Input from /dev/null is at its end at once, so the program
    // cannot sit waiting for a key.
    TestSupport::ToolRun run = TestSupport::RunTool("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + binary.string() + " --data " +
                                                    TestSupport::DataDir() + " --save-dir " + saves.Path() + " --window < /dev/null");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("vorlane: --window needs a display"), std::string::npos) << run.output;
    // Measured after the program has returned, so it catches a slow refusal but does not cut short
    // a run that hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(fs::exists(fs::path(saves.Path()) / "SaveFile1.data")) << "the game did not start";
    // Two forcing flags cannot go together.
    run = TestSupport::RunTool(binary.string() + " --window --headless < /dev/null");
    // The display variables are left as they are for this run, because the clash has to be refused
    // with or without a display.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--window and --headless cannot go together"), std::string::npos) << run.output;
}

} // namespace
