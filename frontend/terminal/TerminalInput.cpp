/*
 * A detached thread cuts the stream into lines and appends them to a bounded queue, and the game
 * loop takes them off the front in order. The queue's mutex guards both the lines and the end
 * flag. Taking never waits for input, and each take wakes a reader held up by a full queue.
 */
#include "frontend/terminal/TerminalInput.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Quarvel {

struct TerminalInput::Queue {
    mutable std::mutex mutex;
    std::condition_variable space;
    std::deque<Line> lines;
    bool ended = false;
};

TerminalInput::TerminalInput(std::istream& in) : queue_(std::make_shared<Queue>()) {
    std::thread([&in, queue = queue_] { Read(in, *queue); }).detach();
}

void TerminalInput::Read(std::istream& in, Queue& queue) {
    for (;;) {
        Line line;
        int c = 0;
        // Characters past the limit are read and thrown away, never stored.
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
            if (line.text.size() < MaxLineBytes)
                line.text.push_back(static_cast<char>(c));
            else
                line.tooLong = true;
        }
        const bool end = c != '\n';
        std::unique_lock<std::mutex> lock(queue.mutex);
        // Input ending in "look" without a newline still delivers "look", while "look\n" adds no
        // empty line after it. The test comes before the clearing, so an overlong last line still
        // hands over its notice.
        if (!end || !line.text.empty()) {
            if (line.tooLong) line.text.clear();
            queue.space.wait(lock, [&] { return queue.lines.size() < MaxQueuedLines; });
            queue.lines.push_back(std::move(line));
        }
        if (end) {
            queue.ended = true;
            return;
        }
    }
}

std::optional<TerminalInput::Line> TerminalInput::Take() {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    if (queue_->lines.empty()) return std::nullopt;
    Line line = std::move(queue_->lines.front());
    queue_->lines.pop_front();
    queue_->space.notify_all();
    return line;
}

bool TerminalInput::Ended() const {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    return queue_->ended && queue_->lines.empty();
}

} // namespace Quarvel
