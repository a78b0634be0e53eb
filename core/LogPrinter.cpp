/*
 * Sends log lines to one process-wide output, installing the engine output on first use if Setup
 * has not run, and turns exceptions into a class name and text.
 */
#include "core/LogPrinter.h"

#include "core/KivQuit.h"
#include "core/TypeName.h"
#include "platform/Log.h"

#include <typeinfo>

namespace Quarvel {

void EngineLogOutput::Info(std::string_view message) { Platform::Log(Platform::LogLevel::Info, message); }
void EngineLogOutput::Warning(std::string_view message) { Platform::Log(Platform::LogLevel::Warning, message); }
void EngineLogOutput::Error(std::string_view message) { Platform::Log(Platform::LogLevel::Error, message); }

std::unique_ptr<ILogOutput>& LogPrinter::Output() {
    static std::unique_ptr<ILogOutput> output;
    return output;
}

void LogPrinter::Setup(std::unique_ptr<ILogOutput> output) {
    // Replacing the output destroys the previous one, so a reference obtained from LogOutput must
    // not be kept across a Setup call.
    Output() = output ? std::move(output) : std::make_unique<EngineLogOutput>();
}

ILogOutput& LogPrinter::LogOutput() {
    if (!Output()) Setup(nullptr);
    return *Output();
}

void LogPrinter::Info(std::string_view message) { LogOutput().Info(message); }
void LogPrinter::Warning(std::string_view message) { LogOutput().Warning(message); }
void LogPrinter::Error(std::string_view message) { LogOutput().Error(message); }
void LogPrinter::Error(const std::exception& e) { Error(Describe(e)); }
void LogPrinter::Error(std::exception_ptr e) {
    // The quit stopping a routine is no error.
    if (!KivQuit::IsCancelled(e)) Error(Describe(e));
}

std::string LogPrinter::Describe(const std::exception& e) {
    // Through the reference, typeid yields the thrown object's own class, so a std::runtime_error
    // is not reported as std::exception.
    return Demangle(typeid(e).name()) + ": " + e.what();
}

std::string LogPrinter::Describe(std::exception_ptr e) {
    if (!e) return "unknown exception (null)";
    try {
        // The pointer gives no direct access to its exception; rethrowing lets the catch clauses
        // sort it, and a thrown int ends in the last one.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return Describe(ex);
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace Quarvel
