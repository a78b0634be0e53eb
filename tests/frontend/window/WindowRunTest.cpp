// The executable in a window on SDL's offscreen driver (no display needed): a fresh save played
// for 120 frames, its last frame written as a picture of the game's screen.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/BmpPicture.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Be(const std::vector<uint8_t>& b, size_t at) { return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3]; }

// An 8-bit RGB PNG with unfiltered rows, as the window writes them.
Picture ReadPng(const std::string& path) {
    const std::vector<uint8_t> b = Bytes(path);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Picture p;
    if (b.size() < 8 || !std::equal(signature, signature + 8, b.begin())) return p;
    std::vector<uint8_t> packed;
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t length = Be(b, at);
        const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4), b.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (at + 12 + length > b.size()) return {};
        // Every chunk's check sum holds.
        if (crc32(0, b.data() + at + 4, length + 4) != Be(b, at + 8 + length)) return {};
        if (type == "IHDR") {
            p.width = static_cast<int>(Be(b, at + 8));
            p.height = static_cast<int>(Be(b, at + 12));
            if (b[at + 16] != 8 || b[at + 17] != 2) return {};
        }
        if (type == "IDAT") packed.insert(packed.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8), b.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    const size_t row = static_cast<size_t>(p.width) * 3;
    std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(p.height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != raw.size()) return {};
    for (int y = 0; y < p.height; ++y) {
        if (raw[(row + 1) * static_cast<size_t>(y)] != 0) return {};
        const auto start = raw.begin() + static_cast<std::ptrdiff_t>((row + 1) * static_cast<size_t>(y) + 1);
        p.rgb.insert(p.rgb.end(), start, start + static_cast<std::ptrdiff_t>(row));
    }
    return p;
}

// Pixels that differ between the pictures inside [x0, x1) x [y0, y1) (rows from the top).
int Differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y)) ? 0 : 1;
    return n;
}

class WindowRunTest : public ::testing::Test {
protected:
    // The game in a window on the offscreen driver, a fresh save folder each run.
    TestSupport::ToolRun Vorlane(const std::string& flags) {
        TestSupport::TempFolder saves("vorlane-window-saves");
        TestSupport::ToolRun run = Vorlane(flags, saves);
        // The quit at the end saves, as the game's own quit does.
        EXPECT_TRUE(fs::exists(fs::path(saves.Path()) / "SaveFile1.data")) << run.output;
        return run;
    }
    TestSupport::ToolRun Vorlane(const std::string& flags, const TestSupport::TempFolder& saves) {
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        // The dialog guide would hide the bars a fresh save is drawn with.
        return TestSupport::RunTool("env SDL_VIDEODRIVER=offscreen VORLANE_DIALOG_GUIDE=off " + binary.string() + " --data " + TestSupport::DataDir() + " --save-dir " +
                                    saves.Path() + " " + flags + " < /dev/null");
    }
    std::string File(const std::string& name, const std::string& text = "") {
        const std::string path = (fs::path(folder.Path()) / name).string();
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }
    TestSupport::TempFolder folder{"vorlane-window-run"};
};

TEST_F(WindowRunTest, TheCurrencyBarShowsTheMoneyOnlyWhereItsTextIs) {
    const std::string little = File("little.txt", "SetMoney 5000\n"), lots = File("lots.txt", "SetMoney 987654321\n");
    TestSupport::ToolRun first = Vorlane("--window --frames 120 --script " + little + " --screenshot " + File("little.png"));
    ASSERT_EQ(first.status, 0) << first.output;
    TestSupport::ToolRun second = Vorlane("--window --frames 120 --script " + lots + " --screenshot " + File("lots.bmp"));
    ASSERT_EQ(second.status, 0) << second.output;
    const Picture a = ReadPng(File("little.png")), b = ReadBmp(File("lots.bmp"));
    ASSERT_EQ(a.width, Width);
    ASSERT_EQ(a.height, Height);
    ASSERT_EQ(b.width, Width);
    ASSERT_EQ(b.height, Height);
    // The money counter is the bar's first 300 x 70 pixels, 20 from the left and 30 from the top;
    // the rest of the bar (gems, settings) is the same picture in both runs.
    EXPECT_GT(Differing(a, b, 20, 30, 320, 100), 100) << "the money text's pixels";
    EXPECT_EQ(Differing(a, b, 330, 0, Width, 230), 0);
    EXPECT_EQ(Differing(a, b, 0, 0, Width, 25), 0);
    // Not a blank picture: the bar and the screens below it are drawn.
    EXPECT_GT(Differing(a, Picture{Width, Height, std::vector<uint8_t>(a.rgb.size(), a.rgb[0])}, 0, 0, Width, Height), Width * 20);
}

TEST_F(WindowRunTest, APictureThatCannotBeWrittenFailsTheRun) {
    TestSupport::ToolRun run = Vorlane("--window --frames 5 --screenshot " + File("no-such-folder/shot.png"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the screenshot failed: cannot write"), std::string::npos) << run.output;
}

} // namespace
