/*
 * Routes engine log lines to one process-wide sink, or to standard error when no sink is set. The
 * sink and the threshold live in function-local statics, so logging works even during static
 * initialisation. LogCapture is built on SetLogSink: it swaps itself in, keeps the sink it
 * displaced and puts that back when destroyed.
 */
#include "platform/Log.h"

#include <cstdio>

namespace Platform {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
LogLevel& Threshold() {
    static LogLevel level = LogLevel::Info;
    return level;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view message) {
    if (Sink()) {
        // An installed sink takes the line before the threshold is looked at, so it also receives
        // levels that standard error would drop.
        Sink()(level, message);
        return;
    }
    if (static_cast<int>(level) < static_cast<int>(Threshold())) return;
    // The view need not end in a null, so the precision argument bounds what is printed.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetLogThreshold(LogLevel level) { Threshold() = level; }

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address; the text is copied because the
    // view may not outlive the call. Nested captures must end in reverse order, or an outer one
    // would restore its sink too early.
    previous_ = SetLogSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(previous_)); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_) n += (line.level == level && line.text.find(fragment) != std::string::npos) ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace Platform
