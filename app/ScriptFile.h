#pragma once
// The lines of a --script file, read as standard input is (TerminalInput): lines of at most
// TerminalInput::MaxLineBytes bytes, and a cap on the lines and bytes of the whole file, so that
// a file that never ends (a device, a pipe) is refused instead of filling the memory.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace Vorlane {

class ScriptFile {
public:
    static constexpr size_t MaxLines = 100000;
    static constexpr size_t MaxBytes = 16u << 20;

    // False with the reason (the file, and the line at fault when there is one); `lines` is
    // then empty.
    static bool Read(const std::string& path, std::vector<std::string>& lines, std::string& why);
    // The same from a stream, named `name` in the reason.
    static bool Read(std::istream& in, const std::string& name, std::vector<std::string>& lines, std::string& why);
};

} // namespace Vorlane
