// The lines of a --script file, bounded as standard input is: a line longer than the terminal's
// limit is refused naming it, and a file that never ends stops at the caps instead of filling
// the memory.
#include "app/ScriptFile.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "frontend/terminal/TerminalInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using Vorlane::ScriptFile;

// The address sanitizer reserves far more address space than the memory cap allows.
#if defined(__SANITIZE_ADDRESS__)
#define VORLANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

// A stream that repeats its pattern forever, as /dev/zero or an endless pipe does.
class Endless : public std::streambuf {
public:
    explicit Endless(std::string pattern) : pattern_(std::move(pattern)) {
        while (buffer_.size() < 65536) buffer_ += pattern_;
    }

protected:
    int_type underflow() override {
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::string pattern_;
    std::string buffer_;
};

struct Read {
    bool ok = false;
    std::vector<std::string> lines;
    std::string why;
};

Read ReadText(std::istream& in) {
    Read r;
    r.ok = ScriptFile::Read(in, "play.txt", r.lines, r.why);
    return r;
}

} // namespace

TEST(ScriptFileTest, LinesAsWrittenUpToTheTerminalsLineLimit) {
    const std::string longest(Quarvel::TerminalInput::MaxLineBytes, 'a');
    std::istringstream in("# a comment\nSetMoney 5\r\n\n" + longest + "\nlast without an end");
    const Read r = ReadText(in);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"# a comment", "SetMoney 5\r", "", longest, "last without an end"}));
    std::istringstream empty("");
    EXPECT_TRUE(ReadText(empty).ok);
}

TEST(ScriptFileTest, ALongerLineIsRefusedNamingItAndNothingIsKept) {
    std::istringstream in("look\nwait 1\n" + std::string(Quarvel::TerminalInput::MaxLineBytes + 1, 'a') + "\nlook\n");
    const Read r = ReadText(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.why, "play.txt:3: the line is longer than 4096 bytes");
    EXPECT_TRUE(r.lines.empty());
}

TEST(ScriptFileTest, EndlessInputStopsAtACap) {
    struct Case {
        const char* what;
        std::string pattern;
        std::string why;
    };
    const Case cases[] = {
        {"one endless line", std::string(1, '\0'), "play.txt:1: the line is longer than 4096 bytes"},
        {"endless short lines", "look\n", "play.txt: more than " + std::to_string(ScriptFile::MaxLines) + " lines"},
        {"endless long lines", std::string(4000, 'x') + "\n", "play.txt: more than " + std::to_string(ScriptFile::MaxBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Endless source(c.pattern);
        std::istream in(&source);
        const Read r = ReadText(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.why, c.why);
        EXPECT_TRUE(r.lines.empty());
    }
}

// The executable under a memory cap, on a device that never ends.
TEST(ScriptFileTest, TheGameRefusesAnEndlessScriptWithinAMemoryCap) {
#if defined(VORLANE_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap";
#else
    TestSupport::TempFolder saves("vorlane-script-saves");
    const std::string binary = (fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane").string();
    // About 1 GB of address space: the game runs in a fraction of it.
    const TestSupport::ToolRun run = TestSupport::RunTool("ulimit -v 1000000; " + binary + " --data " + TestSupport::DataDir() +
                                                          " --save-dir " + saves.Path() + " --frames 10 --script /dev/zero < /dev/null");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("vorlane: /dev/zero:1: the line is longer than 4096 bytes"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(saves.Path())) << "nothing ran";
#endif
}

TEST(ScriptFileTest, AMissingFileOrAFolderCannotBeRead) {
    TestSupport::TempFolder folder("vorlane-script");
    for (const std::string& path : {folder.Path() + "/none.txt", folder.Path()}) {
        std::vector<std::string> lines{"stale"};
        std::string why;
        EXPECT_FALSE(ScriptFile::Read(path, lines, why)) << path;
        EXPECT_EQ(why, "cannot read the script " + path);
        EXPECT_TRUE(lines.empty());
    }
}
