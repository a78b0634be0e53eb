#pragma once
// The lines of an input stream, read on a thread of their own and handed over to the game loop,
// which takes them between frames. A line longer than MaxLineBytes is dropped whole (its notice
// is handed over instead), and the reader waits while MaxQueuedLines lines wait, so endless input
// holds no more than that in memory.
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace Quarvel {

class TerminalInput {
public:
    static constexpr size_t MaxLineBytes = 4096;
    static constexpr size_t MaxQueuedLines = 1024;

    struct Line {
        std::string text;
        bool tooLong = false;
    };

    // Starts the reader. It is detached: a read of a terminal cannot be interrupted, so it may
    // outlive this object; it only touches the shared queue, which it keeps alive. The stream
    // must outlive the reader (standard input does).
    explicit TerminalInput(std::istream& in);

    // The next line, when one came.
    std::optional<Line> Take();
    // The input ended and every line has been taken.
    bool Ended() const;

private:
    struct Queue;
    static void Read(std::istream& in, Queue& queue);
    std::shared_ptr<Queue> queue_;
};

} // namespace Quarvel
