#pragma once
// The game executable run on a script of terminal commands in fresh save and script folders, and
// its output read back screen by screen.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace MergeTest {

class TerminalSessionFixture : public ::testing::Test {
protected:
    // A fresh game each run, its random draws fixed by the seed, without the beginner guide; `flags`
    // go to the command line.
    TestSupport::ToolRun Vorlane(const std::string& script, int seed, const std::string& flags = "") {
        namespace fs = std::filesystem;
        const std::string path = (fs::path(folder.Path()) / "play.txt").string();
        std::ofstream(path) << script;
        fs::remove_all(saves.Path());
        fs::create_directories(saves.Path());
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        return TestSupport::RunTool("VORLANE_BEGINNER_GUIDE=off VORLANE_SEED=" + std::to_string(seed) + " " + binary.string() + " --data " + TestSupport::DataDir() +
                                    " --save-dir " + saves.Path() + " --script " + path + (flags.empty() ? "" : " " + flags) +
                                    " < /dev/null");
    }
    // The screen as it stood after each command, in order (a command that changed nothing shows
    // the one before): the command's own lines and the last screen it printed (a window may come
    // and go while it waits).
    static std::vector<std::string> Screens(const std::string& output) {
        std::vector<std::string> screens;
        std::string last;
        size_t at = output.find("\n> ");
        while (at != std::string::npos) {
            const size_t end = output.find("\n> ", at + 1);
            const std::string segment = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const size_t first = segment.find("== frame");
            if (first != std::string::npos) last = segment.substr(0, first) + segment.substr(segment.rfind("== frame"));
            screens.push_back(last);
            at = end;
        }
        return screens;
    }
    // The levels of the board's parts, in cell order: their lines read "N) cell 3: Frame level 2 (drag)".
    static std::vector<std::string> Levels(const std::string& screen) {
        std::vector<std::string> levels;
        const std::regex re("\\n  \\d+\\) cell \\d+: [A-Z][a-z]*(?: [a-z]+)* level (\\d+)");
        for (auto it = std::sregex_iterator(screen.begin(), screen.end(), re); it != std::sregex_iterator(); ++it)
            levels.push_back((*it)[1].str());
        return levels;
    }
    static long MoneyOf(const std::string& screen) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(", money (\\d+),")) ? std::stol(m[1].str()) : -1;
    }

    TestSupport::TempFolder saves{"vorlane-merge-saves"};
    TestSupport::TempFolder folder{"vorlane-merge-script"};
};

} // namespace MergeTest
