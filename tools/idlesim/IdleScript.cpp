/*
 * Turns script text into timed commands and picks the ones due in a given second. ParseScript
 * checks each line completely before storing it, so DueAt can rely on valid times and does no
 * checks itself. The built-in players are plain script text too and need the same parsing before
 * use.
 */
#include "IdleScript.h"

#include <charconv>
#include <set>
#include <sstream>

namespace IdleSim {

namespace {

// The whole text must be one number that fits a long: "12x", "1.5", "+5" and an overflowing value
// give nothing, while "-5" is read and left to the caller to refuse.
std::optional<long> Number(const std::string& text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const std::set<std::string>& Commands() {
    static const std::set<std::string> commands = {"tap", "draw", "merge", "fit", "levelup", "buy"};
    return commands;
}

} // namespace

// The pointers lead into `lines`, so they hold only while the script lives and its lines are not
// changed.
std::vector<const ScriptLine*> Script::DueAt(long second) const {
    std::vector<const ScriptLine*> due;
    for (const ScriptLine& line : lines) {
        // A repeat first runs after one full period: "every 10" is due at 10, 20, 30. Without the
        // first test it would also run at 0, as 0 % 10 is 0.
        const bool now = line.repeat ? second >= line.seconds && second % line.seconds == 0 : second == line.seconds;
        if (now) due.push_back(&line);
    }
    return due;
}

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // Comments go before the split, so a line holding nothing else counts as blank, yet still
        // advances the line number used in errors.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (w.size() < 3 || (w[0] != "at" && w[0] != "every")) return fail("expected \"at S CMD\" or \"every S CMD\"");
        ScriptLine line;
        line.repeat = w[0] == "every";
        const std::optional<long> seconds = Number(w[1]);
        // "at 0" is valid, but "every 0" must be refused because DueAt divides by the period.
        if (!seconds || *seconds < 0 || (line.repeat && *seconds < 1)) return fail("\"" + w[1] + "\" is not a time in whole seconds");
        line.seconds = *seconds;
        line.command = w[2];
        if (Commands().count(line.command) == 0) return fail("unknown command \"" + line.command + "\"");
        if (line.command == "tap") {
            const std::optional<long> count = w.size() == 4 ? Number(w[3]) : std::nullopt;
            if (!count || *count < 1) return fail("\"tap\" needs a count of at least 1");
            line.count = *count;
        } else if (w.size() != 3) {
            return fail("\"" + line.command + "\" takes nothing more");
        }
        script.lines.push_back(line);
    }
    return script;
}

// Line order matters, since commands due in the same second come back in script order. The
// separate "at 0 tap 10" gives the opening taps that a repeat would not.
const char* PlayerScript(const std::string& name) {
    // Every second: pairs merged, the car's parts bettered, a draw into a free cell; an income
    // level first when a credit allows it, then cells; taps in bursts, as a thumb does.
    static const char* const greedy =
        "every 1 merge\nevery 1 fit\nevery 1 levelup\nevery 1 draw\nevery 1 buy\nat 0 tap 10\nevery 10 tap 10\n";
    // Taps now and then, and the income levels the credits and the money allow.
    static const char* const lazy = "at 0 tap 10\nevery 40 tap 12\nevery 10 levelup\n";
    if (name == "greedy") return greedy;
    if (name == "lazy") return lazy;
    return nullptr;
}

} // namespace IdleSim
