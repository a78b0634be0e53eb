/*
 * Turns the text of a settings asset into a settings value and keeps the one installed value the
 * program shares. Parse takes the text line by line, splits each into a keyword and its rest, and
 * turns a problem into a message instead of stopping. It touches no shared state: its result takes
 * effect only once passed to Install, which, like Clear, replaces the shared value and moves the
 * generation on.
 */
#include "platform/TextRendererSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform {

namespace {

// The '\r' is dropped at the end only, so a text with CRLF line ends reads the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first word of `line`, and the rest trimmed in `rest`.
std::string_view Word(std::string_view line, std::string_view& rest) {
    const size_t end = line.find_first_of(" \t");
    rest = end == std::string_view::npos ? std::string_view() : Trim(line.substr(end));
    return line.substr(0, end);
}

// The whole of `text` must be the number: "8px" fails because reading stops at the 'p', and an
// empty or overflowing value fails too.
bool ReadInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

// "min=8 max=160": either or both, each a positive whole number of pixels.
std::string ReadSizes(std::string_view rest, TextRendererSettings& settings) {
    if (rest.empty()) return "sizes without min= or max=";
    while (!rest.empty()) {
        std::string_view after;
        const std::string_view item = Word(rest, after);
        const size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        int value = 0;
        // The missing '=' is tested first: npos + 1 wraps to 0, and a bare "12" would otherwise
        // read as a value.
        if (eq == std::string_view::npos || !ReadInt(item.substr(eq + 1), value) || value < 1)
            return "a size that is not key=pixels: " + std::string(item);
        if (key == "min")
            settings.minPixels = value;
        else if (key == "max")
            settings.maxPixels = value;
        else
            return "an unknown size " + std::string(key) + " (min or max)";
        rest = after;
    }
    // Tested after the whole line, so the order of the two does not matter. A lone "min=300" fails
    // against the default maximum of 240.
    if (settings.minPixels > settings.maxPixels)
        return "min=" + std::to_string(settings.minPixels) + " above max=" + std::to_string(settings.maxPixels);
    return {};
}

} // namespace

TextRendererSettings TextRendererSettings::Parse(std::string_view text, std::vector<std::string>& errors) {
    TextRendererSettings settings;
    bool haveFont = false, haveSizes = false;
    int number = 0;
    size_t at = 0;
    // The `<=` visits an empty last line; `at` then passes the size and ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest;
        const std::string_view keyword = Word(line, rest);
        std::string problem;
        // An empty `sizes` goes on to ReadSizes, which has its own message for it.
        if (rest.empty() && keyword != "sizes") {
            problem = std::string(keyword) + " without a value";
        } else if (keyword == "sprite") {
            settings.sprites.emplace_back(rest);
        } else if (keyword == "font") {
            if (haveFont) problem = "a second font";
            else settings.font = std::string(rest);
            haveFont = true;
        } else if (keyword == "sizes") {
            // Read into a copy, so that "min=8 max=x" fails without leaving the minimum at 8.
            TextRendererSettings sized = settings;
            problem = haveSizes ? "a second sizes line" : ReadSizes(rest, sized);
            if (problem.empty()) settings = std::move(sized);
            haveSizes = true;
        } else {
            problem = "an unknown keyword " + std::string(keyword) + " (font, sizes or sprite)";
        }
        if (!problem.empty()) errors.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return settings;
}

int TextRendererSettings::ClampPixels(float size) const {
    if (!std::isfinite(size)) return minPixels;
    // Held before rounding, so a huge size cannot overflow the conversion. With the default sizes
    // 12.5 gives 13, 2 gives 6 and 500 gives 240.
    const float held = std::clamp(size, static_cast<float>(minPixels), static_cast<float>(maxPixels));
    return std::clamp(static_cast<int>(std::lround(held)), minPixels, maxPixels);
}

TextRendererSettings& TextRendererSettings::Current() {
    static TextRendererSettings current;
    return current;
}

void TextRendererSettings::Install(TextRendererSettings settings) {
    Current() = std::move(settings);
    installed_ = true;
    ++generation_;
}

void TextRendererSettings::Clear() {
    Current() = TextRendererSettings{};
    installed_ = false;
    ++generation_;
}

const TextRendererSettings* TextRendererSettings::Installed() { return installed_ ? &Current() : nullptr; }

} // namespace Platform
