#pragma once
// The in-game debug console: commands registered by name and description, each run from one
// line of text ("SetMoney 1000": the first word names the command, the rest is its argument).
//
// Lines come from the game's own calls (Execute), from a script file (LoadScript: one command a
// line, blank lines and lines starting with '#' skipped) or from standard input
// (ReadStandardInput: a reader thread hands each line over). Queued lines run on the main thread
// when the game calls RunPending, which the executable does at the input step of each frame once
// the game has started.
//
// An unknown command, or an argument the command refuses (it throws ConsoleError before it
// changes anything), prints a clear message; the console itself never throws.
//
// Built in: "help" lists the commands, "quit" asks the host to quit. The log window and its
// pop-up are the console's on-screen parts; headless they are only a state that the game's
// gesture toggles.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A command's refusal of its argument.
class ConsoleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Console {
public:
    using Handler = std::function<void(const std::string& argument)>;
    using Output = std::function<void(std::string_view line)>;

    struct Command {
        std::string name;
        std::string description;
        Handler handler;
    };

    // One console at a time (Instance()).
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    static Console* Instance();

    // Registering a name again replaces that command.
    void Register(std::string name, std::string description, Handler handler);
    const Command* Find(std::string_view name) const;
    const std::vector<Command>& Commands() const { return commands_; }

    // Runs one line now; true when a command ran and accepted it (blank and comment lines
    // count as run).
    bool Execute(std::string_view line);

    // Where the console writes; standard output by default (an empty output restores it).
    void SetOutput(Output output);
    void Print(std::string_view line);

    // Queues a line (echoed when it runs, for lines that nobody typed).
    void Enqueue(std::string line, bool echo = false);
    // Queues every line of the file; prints why and queues nothing when it cannot be read.
    bool LoadScript(const std::string& path);
    // Starts handing over the lines of standard input; a second call does nothing.
    void ReadStandardInput();
    // The reader's loop: queues the lines of `in` until it ends. A line is read into a bounded
    // buffer; a longer one is dropped whole (the console says so when it would have run), and
    // the reader waits while MaxQueuedLines lines are queued, so endless input holds no more
    // than that in memory.
    void ReadLines(std::istream& in);
    static constexpr size_t MaxLineBytes = 4096;
    static constexpr size_t MaxQueuedLines = 1024;
    // Runs the lines queued so far, in order; stops after "quit". Returns how many ran.
    size_t RunPending();
    size_t PendingCount() const;
    bool QuitRequested() const { return quitRequested_; }

    bool LogWindowVisible() const { return logWindowVisible_; }
    void SetLogWindowVisible(bool visible) { logWindowVisible_ = visible; }
    bool PopupEnabled() const { return popupEnabled_; }
    void SetPopupEnabled(bool enabled) { popupEnabled_ = enabled; }

private:
    struct Line {
        std::string text;
        bool echo = false;
        bool tooLong = false; // dropped for its length; only the notice runs
    };
    struct Queue; // shared with the standard-input reader

    static void ReadInto(std::istream& in, Queue& queue);
    void RegisterBuiltIns();
    void Help();
    void Quit();
    std::vector<Line> TakeQueued();

    std::vector<Command> commands_;
    Output output_;
    std::shared_ptr<Queue> queue_;
    bool readingInput_ = false;
    bool quitRequested_ = false;
    bool logWindowVisible_ = true;
    bool popupEnabled_ = true;
};

} // namespace Platform
