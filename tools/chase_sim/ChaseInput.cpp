/*
 * Reads a chase script line by line into timed entries and stops at the first line it cannot
 * accept, returning a message with the script's name and the line number. Entries read before a
 * bad line stay in the output, so the caller must go by the returned text.
 */
#include "ChaseInput.h"

#include <cstdlib>
#include <sstream>

namespace ChaseSim {

namespace {

// The whole word must be a number: "1.5x" fails on its leftover "x". Comparing the value with
// itself turns away NaN, which would slip through the range checks.
bool Number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && out == out;
}

} // namespace

std::string ParseInput(const std::string& text, const std::string& name, InputScript& out) {
    std::istringstream in(text);
    std::string line;
    double last = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        InputLine entry;
        if (!Number(w[0], entry.time) || entry.time < 0) return where + "bad time '" + w[0] + "'";
        // Equal times are allowed, so two actions can share one moment and keep their order in the
        // script.
        if (entry.time < last) return where + "time " + w[0] + " goes back";
        if (w.size() == 3 && w[1] == "lane") {
            double share = 0;
            if (!Number(w[2], share) || share < 0 || share > 1) return where + "lane wants a share from 0 to 1, not '" + w[2] + "'";
            entry.kind = InputLine::Kind::Lane;
            entry.share = static_cast<float>(share);
        } else if (w.size() == 2 && w[1] == "speedup") {
            entry.kind = InputLine::Kind::SpeedUp;
        } else {
            return where + "expected \"T lane F\" or \"T speedup\": " + line;
        }
        last = entry.time;
        out.lines.push_back(entry);
    }
    return {};
}

} // namespace ChaseSim
