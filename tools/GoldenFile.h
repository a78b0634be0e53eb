#pragma once
// The simulators' printouts checked against a golden file: the file read whole, its lines, and
// the first line that differs.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Tools {

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 0 when the printout matches the golden text, else 1 with the first line that differs named on
// stderr under the tool's name. exactEnds also asks for the text's line ends, one "\n" per line.
inline int CompareGolden(const char* tool, const std::vector<std::string>& got, const std::string& path, const std::string& text,
                         bool exactEnds) {
    if (exactEnds) {
        std::string joined;
        for (const std::string& line : got) joined += line + "\n";
        if (joined == text) return 0;
    }
    const std::vector<std::string> want = Lines(text);
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(end)";
        const std::string w = i < want.size() ? want[i] : "(end)";
        if (g == w) continue;
        std::fprintf(stderr, "%s: line %zu differs from %s\n  expected: %s\n  got:      %s\n", tool, i + 1, path.c_str(), w.c_str(), g.c_str());
        return 1;
    }
    if (!exactEnds) return 0;
    std::fprintf(stderr, "%s: %s differs in its line ends\n", tool, path.c_str());
    return 1;
}

} // namespace Tools
