// The executable on its save folder: one game per folder, and a folder that cannot be made
// stops the start with its own reason.
#include "platform/FolderLock.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Binary() { return (fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane").string(); }

TestSupport::ToolRun Vorlane(const std::string& saveDir, const std::string& flags = "--frames 10") {
    return TestSupport::RunTool(Binary() + " --data " + TestSupport::DataDir() + " --save-dir " + saveDir + " " + flags + " < /dev/null");
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the folder with a hash of its content: what "moves nothing" compares.
std::map<std::string, size_t> Contents(const std::string& folder) {
    std::map<std::string, size_t> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = std::hash<std::string>{}(Bytes(e.path()));
    return files;
}

// A game running headless in real time until it is told to stop, as a player leaves it.
class RunningGame {
public:
    explicit RunningGame(const std::string& saveDir) {
        const std::string data = TestSupport::DataDir();
        std::vector<std::string> args{Binary(), "--headless", "--data", data, "--save-dir", saveDir};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~RunningGame() {
        if (pid_ > 0) Stop();
    }
    bool Started() const { return pid_ > 0; }
    // Its exit status after SIGTERM (which saves and quits), or -1.
    int Stop() {
        ::kill(pid_, SIGTERM);
        int raw = 0;
        const pid_t waited = ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        return waited > 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    pid_t pid_ = -1;
};

bool AppearsWithin(const fs::path& file, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(SaveFolderRunTest, ASecondGameOnAFolderInUseStopsAtOnceAndTouchesNothing) {
    TestSupport::TempFolder saves("vorlane-locked");
    RunningGame first(saves.Path());
    ASSERT_TRUE(first.Started());
    // A fresh game writes its save at once, after it took the folder.
    ASSERT_TRUE(AppearsWithin(fs::path(saves.Path()) / "SaveFile1.data", std::chrono::seconds(60)));
    const auto before = Contents(saves.Path());

    const TestSupport::ToolRun second = Vorlane(saves.Path());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("the save folder " + saves.Path() + " is in use"), std::string::npos) << second.output;
    EXPECT_EQ(Contents(saves.Path()), before);

    EXPECT_EQ(first.Stop(), 0);
    // Once the first has gone the folder is free again.
    const TestSupport::ToolRun third = Vorlane(saves.Path());
    EXPECT_EQ(third.status, 0) << third.output;
}

// A damaged file that a start would move aside stays where it is when the folder is held.
TEST(SaveFolderRunTest, AHeldFolderKeepsEvenADamagedSaveInPlace) {
    TestSupport::TempFolder saves("vorlane-locked");
    std::ofstream(fs::path(saves.Path()) / "SaveFile1.data", std::ios::binary) << "not a save";
    Platform::FileResult why;
    std::optional<Platform::FolderLock> held = Platform::FolderLock::Take(saves.Path(), why);
    ASSERT_TRUE(held) << why.error;
    const auto before = Contents(saves.Path());

    const TestSupport::ToolRun run = Vorlane(saves.Path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(saves.Path()), std::string::npos) << run.output;
    EXPECT_EQ(Contents(saves.Path()), before);
}

TEST(SaveFolderRunTest, ASaveFolderThatCannotBeMadeStopsTheStartWithItsCause) {
    TestSupport::TempFolder scratch("vorlane-nofolder");
    const std::string blocker = scratch.Path() + "/plain-file";
    std::ofstream(blocker) << "x";
    const TestSupport::ToolRun run = Vorlane(blocker + "/save");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot create the folder " + blocker + "/save: Not a directory"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("No such file"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(blocker));
}
