/*
 * Splits a script into lines without their newline, taken from a path or from an open stream. The
 * path overload opens the file and hands it to the stream overload, which counts bytes, cuts lines
 * and looks for a read error at the end. Refusals go through Refuse, which sets the reason and
 * drops the lines gathered so far.
 */
#include "ScriptFile.h"

#include "frontend/terminal/TerminalInput.h"

#include <fstream>

namespace Vorlane {

namespace {
bool Refuse(std::string reason, std::vector<std::string>& lines, std::string& why) {
    why = std::move(reason);
    lines.clear();
    return false;
}
} // namespace

bool ScriptFile::Read(const std::string& path, std::vector<std::string>& lines, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse("cannot read the script " + path, lines, why);
    return Read(in, path, lines, why);
}

bool ScriptFile::Read(std::istream& in, const std::string& name, std::vector<std::string>& lines, std::string& why) {
    constexpr size_t MaxLineBytes = Quarvel::TerminalInput::MaxLineBytes;
    lines.clear();
    std::string line;
    size_t bytes = 0;
    // Each byte is checked against the caps before it is kept, so nothing grows past them.
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (++bytes > MaxBytes) return Refuse(name + ": more than " + std::to_string(MaxBytes) + " bytes", lines, why);
        // The newline is exempt, so a line of exactly MaxLineBytes bytes still passes.
        if (c != '\n' && line.size() == MaxLineBytes)
            return Refuse(name + ":" + std::to_string(lines.size() + 1) + ": the line is longer than " +
                              std::to_string(MaxLineBytes) + " bytes",
                          lines, why);
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (lines.size() == MaxLines) return Refuse(name + ": more than " + std::to_string(MaxLines) + " lines", lines, why);
        lines.push_back(std::move(line));
        // A moved-from string has no guaranteed content, so it is emptied before reuse.
        line.clear();
    }
    if (in.bad()) return Refuse("cannot read the script " + name, lines, why);
    // A last line without a newline counts too: "a\nb" gives two lines, "a\n" gives one.
    if (!line.empty()) {
        if (lines.size() == MaxLines) return Refuse(name + ": more than " + std::to_string(MaxLines) + " lines", lines, why);
        lines.push_back(std::move(line));
    }
    return true;
}

} // namespace Vorlane
