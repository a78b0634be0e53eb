#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Quarvel {

class ILogOutput {
public:
    virtual ~ILogOutput() = default;
    virtual void Info(std::string_view message) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void Error(std::string_view message) = 0;
};

// Writes to the engine's log at the same level.
class EngineLogOutput final : public ILogOutput {
public:
    void Info(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Error(std::string_view message) override;
};

// Static logging front of the game.
class LogPrinter {
public:
    // Stores the output, or a new engine output when null.
    static void Setup(std::unique_ptr<ILogOutput> output);
    static ILogOutput& LogOutput();

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception is logged with its type and text; the quit stopping a routine (KivQuit) is
    // not logged.
    static void Error(const std::exception& e);
    static void Error(std::exception_ptr e);

    // Text of the current exception (or of `e`) for a log line.
    static std::string Describe(const std::exception& e);
    static std::string Describe(std::exception_ptr e);

private:
    static std::unique_ptr<ILogOutput>& Output();
};

} // namespace Quarvel
