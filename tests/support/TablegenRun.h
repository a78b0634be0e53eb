#pragma once
// Runs the built table generator's check on a folder of table sources.
#include "support/TableAssets.h"

#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline ToolRun CheckTableSources(const std::filesystem::path& sources) {
    const std::filesystem::path tool = std::filesystem::path(DataDir()).parent_path() / "tools" / "tablegen";
    // The shipped asset key table, wherever the copy of the sources lies.
    const std::filesystem::path keys = std::filesystem::path(SourceDir()) / "data" / "ui" / "keys";
    return RunTool(tool.string() + " --check --keys " + keys.string() + " " + sources.string());
}

// The check on a copy of the shipped sources with the first `from` of `file` replaced by `to`;
// status -2 when the file does not contain `from` (the output says so).
inline ToolRun CheckEditedSources(const std::string& file, const std::string& from, const std::string& to) {
    const std::filesystem::path shipped = std::filesystem::path(SourceDir()) / "data" / "tables";
    TempFolder folder("table-rules");
    const std::filesystem::path copy = std::filesystem::path(folder.Path()) / "tables";
    std::filesystem::copy(shipped, copy);
    std::stringstream text;
    {
        std::ifstream in(copy / file, std::ios::binary);
        text << in.rdbuf();
    }
    std::string source = text.str();
    const size_t at = source.find(from);
    if (at == std::string::npos) return {-2, file + " no longer contains " + from};
    source.replace(at, from.size(), to);
    std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << source;
    return CheckTableSources(copy);
}

// One broken edit of a shipped source and the text the check must name for it.
struct SourceEdit {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

// The edit fails the check, and its report holds the expected text.
inline void ExpectEditNamed(const SourceEdit& edit) {
    SCOPED_TRACE(std::string(edit.file) + ": " + edit.to);
    const ToolRun run = CheckEditedSources(edit.file, edit.from, edit.to);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(edit.expected), std::string::npos) << run.output;
}

// How many times `part` stands in `text`.
inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// An edit with an empty expected text passes the check; any other fails it, and its report names
// the expected text exactly once (at least once when `once` is false: a generic check may repeat it).
inline void ExpectEditNamedOnce(const SourceEdit& edit, bool once = true) {
    SCOPED_TRACE(std::string(edit.file) + ": " + edit.to);
    const ToolRun run = CheckEditedSources(edit.file, edit.from, edit.to);
    if (std::string(edit.expected).empty()) {
        EXPECT_EQ(run.status, 0) << run.output;
        return;
    }
    EXPECT_EQ(run.status, 1) << run.output;
    if (once) EXPECT_EQ(Occurrences(run.output, edit.expected), 1u) << run.output;
    else EXPECT_GE(Occurrences(run.output, edit.expected), 1u) << run.output;
}

} // namespace TestSupport
