#pragma once
// The scripted player of a chase: lines "T lane F" (at T seconds of the run, drag the lane
// slider's handle to the share F of its travel, 0 the left end, 1 the right) and "T speedup" (use
// a speed-up prop). Blank lines and lines starting with '#' are skipped; times never go back.
#include <string>
#include <vector>

namespace ChaseSim {

struct InputLine {
    enum class Kind { Lane, SpeedUp };
    double time = 0;
    Kind kind = Kind::Lane;
    float share = 0;
};

struct InputScript {
    std::vector<InputLine> lines;
};

// An empty text when the script reads well, else the bad line named.
std::string ParseInput(const std::string& text, const std::string& name, InputScript& out);

} // namespace ChaseSim
