#pragma once
// The timed script of idlesim: "at S CMD" runs once at second S, "every S CMD" every S seconds
// from second S; CMD is "tap N", "draw", "merge", "fit", "levelup" or "buy" (the next board cell
// or group of cells, when the money allows). "#" starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace IdleSim {

struct ScriptLine {
    bool repeat = false;
    long seconds = 0; // the time, or the period of a repeat
    std::string command;
    long count = 1; // the taps of "tap N"
};

struct Script {
    std::vector<ScriptLine> lines;
    // The commands due in second `second` of the run, in script order.
    std::vector<const ScriptLine*> DueAt(long second) const;
};

// Reads the script text; on a bad line, nothing and the reason ("line 3: ...") in `error`.
std::optional<Script> ParseScript(const std::string& text, std::string& error);

// The script of a built-in player: "greedy" draws, merges and fits whenever it can, taps and
// buys the best it can afford; "lazy" only taps and buys income levels. Null for another name.
const char* PlayerScript(const std::string& name);

} // namespace IdleSim
