#pragma once
// Typed input for a terminal run: each line comes a pause after the one before, as a person types,
// so the game runs its real-time frames between them.
#include <chrono>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

class TypedLines final : public std::streambuf {
public:
    TypedLines(std::vector<std::string> lines, std::chrono::milliseconds pause) : lines_(std::move(lines)), pause_(pause) {}

protected:
    int_type underflow() override {
        if (next_ >= lines_.size()) return traits_type::eof();
        std::this_thread::sleep_for(pause_);
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::vector<std::string> lines_;
    std::chrono::milliseconds pause_;
    size_t next_ = 0;
    std::string current_;
};

} // namespace TestSupport
