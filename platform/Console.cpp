/*
 * Turns lines of text into command calls, with a mutex-guarded queue between whoever supplies
 * lines and the thread that runs them. Enqueue, LoadScript and the standard-input reader append to
 * the queue; RunPending empties it and passes the lines to Execute, which looks up the command and
 * turns exceptions into printed messages. Only the queue is locked: the command list, the output
 * and the flags have no guard, so they must stay on one thread.
 */
#include "platform/Console.h"

#include "platform/Host.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform {

namespace {

Console* g_console = nullptr;

// The result is a view into `text`, so it is valid only as long as the caller's characters are.
// Text made only of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

struct Console::Queue {
    std::mutex mutex;
    std::condition_variable space; // signalled when lines are taken
    std::deque<Line> lines;
};

Console::Console() : queue_(std::make_shared<Queue>()) {
    if (g_console != nullptr) throw std::logic_error("a console is already running");
    g_console = this;
    RegisterBuiltIns();
}

Console::~Console() {
    if (g_console == this) g_console = nullptr;
}

Console* Console::Instance() { return g_console; }

void Console::RegisterBuiltIns() {
    Register("help", "List the commands", [this](const std::string&) { Help(); });
    Register("quit", "Quit the game", [this](const std::string&) { Quit(); });
}

// A replaced command keeps its place, so "help" lists commands in order of first registration. A
// new one may move the list, which ends the life of pointers got from Find.
void Console::Register(std::string name, std::string description, Handler handler) {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    Command command{std::move(name), std::move(description), std::move(handler)};
    if (it != commands_.end())
        *it = std::move(command);
    else
        commands_.push_back(std::move(command));
}

const Console::Command* Console::Find(std::string_view name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

bool Console::Execute(std::string_view line) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') return true;
    size_t split = text.find_first_of(" \t");
    std::string_view name = text.substr(0, split);
    // "SetMoney   1000 " gives the name "SetMoney" and the argument "1000". A lone word has no
    // split, and substr(npos) would throw, hence the separate empty case.
    std::string argument(split == std::string_view::npos ? std::string_view{} : Trim(text.substr(split)));
    const Command* command = Find(name);
    if (command == nullptr) {
        Print("unknown command \"" + std::string(name) + "\" (\"help\" lists the commands)");
        return false;
    }
    // Copied: a command may register others, which moves the list.
    Handler handler = command->handler;
    std::string commandName = command->name;
    try {
        handler(argument);
        return true;
    } catch (const ConsoleError& e) {
        // ConsoleError has to be caught ahead of std::exception, its base, which would otherwise
        // take the refusal and print it as a failure.
        Print(commandName + ": " + e.what() + "; nothing changed");
    } catch (const std::exception& e) {
        Print(commandName + " failed: " + e.what());
    } catch (...) {
        Print(commandName + " failed");
    }
    return false;
}

void Console::SetOutput(Output output) { output_ = std::move(output); }

void Console::Print(std::string_view line) {
    if (output_) {
        output_(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Unlike ReadInto, this does not wait for room: the caller may be the thread that runs RunPending,
// and it would wait for itself.
void Console::Enqueue(std::string line, bool echo) {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->lines.push_back(Line{std::move(line), echo});
}

bool Console::LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Print("cannot read the console script " + path);
        return false;
    }
    // Read completely before anything is queued, so a read error halfway leaves the queue as it
    // was.
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    if (in.bad()) {
        Print("cannot read the console script " + path);
        return false;
    }
    for (std::string& line : lines) Enqueue(std::move(line), true);
    return true;
}

void Console::ReadStandardInput() {
    if (readingInput_) return;
    readingInput_ = true;
    // Detached: a read of standard input cannot be interrupted. The thread only touches the
    // shared queue, which it keeps alive.
    std::thread([queue = queue_] { ReadInto(std::cin, *queue); }).detach();
}

void Console::ReadLines(std::istream& in) { ReadInto(in, *queue_); }

void Console::ReadInto(std::istream& in, Queue& queue) {
    char buffer[MaxLineBytes + 1];
    for (;;) {
        in.getline(buffer, sizeof buffer);
        Line line;
        // A line of exactly MaxLineBytes still fits, since getline looks for the newline before it
        // treats the buffer as full. One byte more sets the fail flag, which must be cleared
        // before ignore can skip the rest.
        if (in.fail() && !in.eof() && static_cast<size_t>(in.gcount()) == MaxLineBytes) {
            // Longer than the buffer: the rest of it is skipped, never stored.
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            line.tooLong = true;
        } else if (in.fail() && in.gcount() == 0) {
            return; // the end of the input
        } else {
            // gcount includes the extracted newline, which is not stored: "quit" and its newline
            // count 5, so 4 characters are kept. A last line without a newline has nothing to
            // subtract.
            line.text.assign(buffer, static_cast<size_t>(in.gcount()) - (in.eof() ? 0 : 1));
        }
        std::unique_lock<std::mutex> lock(queue.mutex);
        queue.space.wait(lock, [&] { return queue.lines.size() < MaxQueuedLines; });
        queue.lines.push_back(std::move(line));
        if (in.eof()) return;
    }
}

std::vector<Console::Line> Console::TakeQueued() {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    std::vector<Line> lines(std::make_move_iterator(queue_->lines.begin()),
                            std::make_move_iterator(queue_->lines.end()));
    queue_->lines.clear();
    queue_->space.notify_all();
    return lines;
}

size_t Console::RunPending() {
    if (quitRequested_) return 0;
    // No lock is held while handlers run, so a handler may call Enqueue; its line waits for the
    // next RunPending.
    std::vector<Line> lines = TakeQueued();
    size_t ran = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].tooLong) {
            Print("a console line longer than " + std::to_string(MaxLineBytes) + " bytes was ignored");
            ++ran;
            continue;
        }
        if (lines[i].echo && !Trim(lines[i].text).empty()) Print("> " + std::string(Trim(lines[i].text)));
        Execute(lines[i].text);
        ++ran;
        // The lines after "quit" have already left the queue, so they are dropped here.
        if (quitRequested_) break;
    }
    return ran;
}

size_t Console::PendingCount() const {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    return queue_->lines.size();
}

void Console::Help() {
    for (const Command& command : commands_) Print(command.name + " - " + command.description);
}

void Console::Quit() {
    // Set whether or not a Host exists, so RunPending stops in both cases.
    quitRequested_ = true;
    if (Host* host = Host::Instance()) host->Quit();
}

} // namespace Platform
