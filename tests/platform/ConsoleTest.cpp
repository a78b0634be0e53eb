/*
 * Checks how console lines become commands: a line is split into a name and an argument, the
 * command runs, and the outcome is printed and returned instead of thrown. The fixture registers
 * one command and collects both the printed lines and the accepted arguments, and the tests read
 * those two lists. Lines come in either directly through Execute, or queued by LoadScript and
 * ReadLines, which run nothing until RunPending is called. The last test feeds a huge line from a
 * stream that makes its bytes as they are read, to show that memory use stays bounded.
 */
#include "platform/Console.h"
#include "platform/Host.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

using Platform::Console;
using Platform::ConsoleError;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        console.SetOutput([this](std::string_view line) { out.emplace_back(line); });
        // Both throws come before the push, so received lists only the arguments of runs that
        // succeeded.
        console.Register("Set", "Set with input", [this](const std::string& argument) {
            if (argument == "bad") throw ConsoleError("\"bad\" is not a number");
            if (argument == "boom") throw std::runtime_error("no player");
            received.push_back(argument);
        });
    }
    // Searches everything printed since the test began, so an earlier line can satisfy a later
    // check.
    bool Printed(std::string_view fragment) const {
        for (const std::string& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    Console console;
    std::vector<std::string> out;
    std::vector<std::string> received;
};

} // namespace

TEST_F(ConsoleTest, LinesNameACommandAndPassTheRestAsItsArgument) {
    struct Case {
        const char* line;
        bool ok;
        const char* argument; // null: the command did not run
    };
    // Whitespace around the name and the argument is dropped, but the space inside "a b" stays.
    // Blank and # lines succeed without running anything, while a bare "Set" does run, with an
    // empty argument; that is why null and "" are told apart.
    const Case cases[] = {
        {"Set 12.5", true, "12.5"},
        {"  Set \t  a b  ", true, "a b"},
        {"Set", true, ""},
        {"", true, nullptr},
        {"# Set 1", true, nullptr},
        {"set 1", false, nullptr}, // names are exact
        {"Sett 1", false, nullptr},
    };
    for (const Case& c : cases) {
        received.clear();
        EXPECT_EQ(console.Execute(c.line), c.ok) << c.line;
        if (c.argument == nullptr)
            EXPECT_TRUE(received.empty()) << c.line;
        else
            EXPECT_EQ(received, std::vector<std::string>{c.argument}) << c.line;
    }
    EXPECT_TRUE(Printed("unknown command \"Sett\""));
}

// A ConsoleError is reported as a refusal that changed nothing, while another exception is
// reported as a failure.
TEST_F(ConsoleTest, RefusalsAndFailuresArePrintedNotThrown) {
    EXPECT_FALSE(console.Execute("Set bad"));
    EXPECT_TRUE(Printed("Set: \"bad\" is not a number; nothing changed"));
    EXPECT_FALSE(console.Execute("Set boom"));
    EXPECT_TRUE(Printed("Set failed: no player"));
    EXPECT_TRUE(received.empty());

    console.Execute("help");
    EXPECT_TRUE(Printed("Set - Set with input"));
    EXPECT_TRUE(Printed("quit - Quit the game"));
    // Registering a name again replaces the command.
    console.Register("Set", "Other", [](const std::string&) {});
    EXPECT_EQ(console.Find("Set")->description, "Other");
    EXPECT_EQ(console.Commands().size(), 3u);
}

TEST_F(ConsoleTest, ScriptLinesRunInOrderUntilQuit) {
    TestSupport::TempFolder folder;
    const std::string path = folder.Path() + "/cheats.txt";
    {
        // The inner block closes the file, which flushes it to disk before LoadScript reads it.
        std::ofstream file(path);
        file << "# money first\nSet 1\n\nSet 2\nquit\nSet 3\n";
    }
    Platform::Host host; // quit goes to the host
    ASSERT_TRUE(console.LoadScript(path));
    // Comment and blank lines are queued too and count here; they are passed over only when run.
    EXPECT_EQ(console.PendingCount(), 6u);
    console.RunPending();
    // "Set 3" stands after quit, so it must not run.
    EXPECT_EQ(received, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_TRUE(host.HasQuit());
    EXPECT_TRUE(Printed("> Set 2")); // script lines are echoed
    EXPECT_EQ(console.RunPending(), 0u);

    EXPECT_FALSE(console.LoadScript(folder.Path() + "/missing.txt"));
    EXPECT_TRUE(Printed("cannot read the console script"));
}

namespace {
// Input that never ends a line for `length` bytes, then gives `tail`; nothing of it is stored.
class EndlessLine : public std::streambuf {
public:
    EndlessLine(size_t length, std::string tail) : left_(length), tail_(std::move(tail)) {
        chunk_.fill('x');
    }

protected:
    int_type underflow() override {
        if (left_ > 0) {
            size_t n = std::min(left_, chunk_.size());
            left_ -= n;
            // The same block of 'x' is offered again on each refill, so 32 MiB takes 512 refills
            // of 64 KiB and no further memory.
            setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
        } else if (!tailGiven_) {
            tailGiven_ = true;
            setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
        } else {
            return traits_type::eof();
        }
        // The conversion keeps a byte of 0xFF from being mistaken for end of input.
        return traits_type::to_int_type(*gptr());
    }

private:
    size_t left_;
    std::string tail_;
    bool tailGiven_ = false;
    std::array<char, 65536> chunk_{};
};
} // namespace

TEST_F(ConsoleTest, InputWithoutLineEndsIsReadInBoundedLines) {
    // The second long line has MaxLineBytes digits, and "Set " in front puts it just over the
    // limit.
    EndlessLine source(32u << 20, "\nSet 1\nSet " + std::string(Console::MaxLineBytes, '2') + "\nSet 3");
    std::istream in(&source);
    // Counting starts once the source and its tail exist, so their own allocations stay out of the
    // total.
    TestSupport::AllocationCounter allocations;
    console.ReadLines(in);
    EXPECT_LT(allocations.Bytes(), 1u << 20) << "the endless line was kept in memory";
    // The two overlong lines each keep a place in the queue beside "Set 1" and "Set 3", though
    // neither reaches the command.
    EXPECT_EQ(console.PendingCount(), 4u);
    console.RunPending();
    EXPECT_EQ(received, (std::vector<std::string>{"1", "3"})); // the last line has no end, and runs
    EXPECT_TRUE(Printed("longer than 4096 bytes was ignored"));
}
