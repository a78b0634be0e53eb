// savedump on the files the game meets: it says "ok" only for a file the game would load, and
// for any other says why the game would refuse it, with the game's own size bound and checks.
#include "core/SaveIOComponent.h"
#include "platform/FileStore.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using Platform::FileStore;
namespace fs = std::filesystem;

namespace {

class SavedumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestSupport::HeadlessGame game;
        ASSERT_TRUE(game.Boot());
        game.Shutdown();
        saved = *FileStore::Read(game.SaveFilePath());
    }
    TestSupport::ToolRun Dump(const std::vector<uint8_t>& bytes) {
        const std::string path = (fs::path(folder.Path()) / "SaveFile1.data").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const fs::path tool = fs::path(TestSupport::DataDir()).parent_path() / "tools" / "savedump" / "savedump";
        return TestSupport::RunTool(tool.string() + " " + path);
    }

    static inline std::vector<uint8_t> saved;
    TestSupport::TempFolder folder{"vorlane-savedump"};
};

} // namespace

TEST_F(SavedumpTest, AFileTheGameLoadsIsOk) {
    const TestSupport::ToolRun run = Dump(saved);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Quarvel.Unit"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok: " + std::to_string(saved.size()) + " bytes"), std::string::npos) << run.output;
    // Read for a person: the summary, the moment of the last write as a date, empties as such.
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(\nok: \d+ bytes, \d+ objects of \d+ classes\n$)"))) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(lastLoginTime: \d+ \(20\d\d-\d\d-\d\d \d\d:\d\d:\d\d UTC\)\n)")))
        << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(\n +Id \d+: Unit \(tag 5001\)\n)"))) << run.output;
    EXPECT_EQ(run.output.find("map of 0"), std::string::npos) << run.output;
}

TEST_F(SavedumpTest, FilesTheGameMovesAsideAreRefusedWithTheGamesReason) {
    // The player unit's tag 5001 (FA 89 13, three members) turned into the time cycle's 9004, a
    // class of the same layout: it reads to the end, yet does not fit together.
    std::vector<uint8_t> misfit = saved;
    const std::vector<uint8_t> unitTag{0xFA, 0x89, 0x13, 3};
    auto at = std::search(misfit.begin(), misfit.end(), unitTag.begin(), unitTag.end());
    ASSERT_NE(at, misfit.end());
    at[1] = 0x2C;
    at[2] = 0x23;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {"a null save", std::vector<uint8_t>{255}, "the file holds a null save"},
        {"all zero bytes", std::vector<uint8_t>(64, 0), "the file holds an empty save"},
        {"a save that does not fit together", misfit, "the save does not fit together"},
        {"a file beyond any save's size", std::vector<uint8_t>(Quarvel::SaveIOComponent::MaxSaveFileBytes + 1, 0),
         "more than the 4194304 it may"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::ToolRun run = Dump(c.bytes);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("refused: the game would move this file aside: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("ok: "), std::string::npos) << run.output;
    }
}
