#pragma once
// A developer tool run as a child process, its standard output and error read together.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace TestSupport {

struct ToolRun {
    int status = -1; // the exit status; -1 when it could not run or did not exit
    std::string output;
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace TestSupport
