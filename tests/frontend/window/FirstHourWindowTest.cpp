// The first hour's script (tests/app/scripts/first_hour.txt) played in the window on the offscreen
// driver: it runs to its end as at the terminal, and the last frame shows the idle world with the
// car above the merge board, where a fresh start draws it.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/BmpPicture.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::Picture;
using TestSupport::ReadBmp;

constexpr int Width = 1242, Height = 2688;
// The board's top row of cells: the world above it is clear of the board.
constexpr int BoardTop = 1380;
// The car's body as the window draws it.
constexpr uint8_t CarBody[3] = {212, 77, 66};

struct Rows {
    int first = -1, last = -1, pixels = 0;
};

// The rows the car's body covers, and its pixels.
Rows CarRows(const Picture& p) {
    Rows rows;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!std::equal(CarBody, CarBody + 3, p.At(x, y))) continue;
            if (rows.first < 0) rows.first = y;
            rows.last = y;
            ++rows.pixels;
        }
    return rows;
}

class FirstHourWindowTest : public ::testing::Test {
protected:
    // The game in the window with `script`, one frame after it, and its last frame written to `picture`.
    TestSupport::ToolRun Vorlane(const std::string& script, const std::string& picture) {
        TestSupport::TempFolder saves("vorlane-first-hour-window");
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        return TestSupport::RunTool("env SDL_VIDEODRIVER=offscreen VORLANE_BEGINNER_GUIDE=off " + binary.string() + " --data " + TestSupport::DataDir() +
                                    " --save-dir " + saves.Path() + " --window --adverts watch --seed 7 --frames 1 --script " + script +
                                    " --screenshot " + picture + " < /dev/null");
    }
    std::string File(const std::string& name) const { return (fs::path(folder.Path()) / name).string(); }

    TestSupport::TempFolder folder{"vorlane-first-hour-window-run"};
};

TEST_F(FirstHourWindowTest, TheLastFrameShowsTheIdleWorldWithTheCarWhereAFreshStartDrawsIt) {
    // The script without its quit: the window draws the frame the script leaves, then quits.
    std::ifstream in(TestSupport::SourceDir() + "/tests/app/scripts/first_hour.txt");
    std::ofstream out(File("first_hour.txt"));
    for (std::string line; std::getline(in, line);)
        if (line != "quit") out << line << "\n";
    out.close();
    std::ofstream(File("fresh.txt")) << "wait 1\n";

    const TestSupport::ToolRun fresh = Vorlane(File("fresh.txt"), File("fresh.bmp"));
    ASSERT_EQ(fresh.status, 0) << fresh.output.substr(0, 2000);
    const TestSupport::ToolRun played = Vorlane(File("first_hour.txt"), File("played.bmp"));
    ASSERT_EQ(played.status, 0) << played.output.substr(played.output.size() > 3000 ? played.output.size() - 3000 : 0);
    const std::string last = played.output.substr(played.output.rfind("== frame "));
    EXPECT_NE(last.find("Normal: UI_Main\n"), std::string::npos) << last;
    EXPECT_NE(last.find("\nWorld:\n"), std::string::npos) << last;

    const Picture start = ReadBmp(File("fresh.bmp")), end = ReadBmp(File("played.bmp"));
    ASSERT_EQ(start.width, Width);
    ASSERT_EQ(start.height, Height);
    ASSERT_EQ(end.width, Width);
    ASSERT_EQ(end.height, Height);
    const Rows before = CarRows(start), after = CarRows(end);
    ASSERT_GT(before.pixels, 20000) << "a fresh start draws the car";
    EXPECT_LT(before.last, BoardTop);
    // After the map, the race and the rest, the car is drawn in the same rows, most of it in sight.
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.last, before.last);
    EXPECT_GT(after.pixels, before.pixels * 3 / 4) << "a few of its pixels under the buttons drawn over it";
}

} // namespace
