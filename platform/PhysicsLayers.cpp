/*
 * Parses the text list of layer names and tags and answers lookups on it. Get loads the file
 * through ResourceFolder, hands the text to Parse, logs the errors it collected and caches the
 * result per data directory. Parse starts from the built-in defaults and cuts each line with Word
 * and Trim, so a bad line costs only itself.
 */
#include "platform/PhysicsLayers.h"

#include "platform/Log.h"
#include "platform/ResourceFolder.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Platform {

namespace {
constexpr const char* kFile = "ui/layers.txt";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "word rest": splits off the first word.
std::string_view Word(std::string_view& line) {
    line = Trim(line);
    // "layer 8 Deep Water" returns "layer" and leaves "8 Deep Water"; without a blank the whole
    // line is the word and nothing is left.
    size_t end = line.find_first_of(" \t");
    std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : Trim(line.substr(end));
    return word;
}
} // namespace

PhysicsLayers::PhysicsLayers() {
    layers_[0] = "Default";
    tags_.push_back(kUntagged);
}

PhysicsLayers PhysicsLayers::Parse(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    PhysicsLayers out;
    int lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        std::string where = file + ":" + std::to_string(lineNo) + ": ";
        std::string_view kind = Word(line);
        // The rest of the line is the tag, inner blanks included. A repeated tag is dropped
        // silently, and a bare "tag" falls through to the error.
        if (kind == "tag" && !line.empty()) {
            if (!out.HasTag(line)) out.tags_.emplace_back(line);
            continue;
        }
        if (kind == "layer") {
            std::string_view number = Word(line);
            int index = -1;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
            // The number must be consumed whole and in range: "8x" and "32" are both refused.
            if (ec == std::errc() && end == number.data() + number.size() && index >= 0 && index < kLayerCount &&
                !line.empty()) {
                // A name may belong to one layer only, and the first holder keeps it. A second
                // name for the same layer replaces the first.
                if (out.LayerOf(line) >= 0 && out.LayerOf(line) != index)
                    errors.push_back(where + "the layer name '" + std::string(line) + "' is taken");
                else
                    out.layers_[static_cast<size_t>(index)] = std::string(line);
                continue;
            }
        }
        errors.push_back(where + "expected 'layer <0-31> <name>' or 'tag <name>'");
    }
    return out;
}

const PhysicsLayers& PhysicsLayers::Get() {
    static std::optional<PhysicsLayers> loaded;
    static std::string loadedFrom;
    const std::string& dir = ResourceFolder::DataDirectory();
    if (!loaded || loadedFrom != dir) {
        loadedFrom = dir;
        std::vector<std::string> errors;
        auto bytes = ResourceFolder::Load(kFile);
        std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        loaded = Parse(text, kFile, errors);
        for (const std::string& e : errors) Log(LogLevel::Error, e);
    }
    return *loaded;
}

int PhysicsLayers::LayerOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kLayerCount ? layers_[static_cast<size_t>(layer)] : empty;
}

bool PhysicsLayers::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

} // namespace Platform
