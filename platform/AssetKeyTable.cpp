/*
 * Maps asset keys to asset paths through two tables, one of exact keys and one of prefixes.
 * AddText files each line in one of them, and ReadFolder merges a folder's files through it. Find
 * asks the exact keys, then the prefix results it has kept, and only then scans the prefixes.
 * Const lookups fill those kept results, so threads sharing a table need a lock of their own, and
 * a change to the prefixes has to empty them.
 */
#include "platform/AssetKeyTable.h"

#include "platform/AssetFileIndex.h"
#include "platform/FileBytes.h"
#include "platform/TemplateParser.h"

#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace Platform {

namespace {
bool IsPrefix(const std::string& word) { return !word.empty() && word.back() == '*'; }

std::string Place(const AssetKeyTable::Line& line) { return line.file + ":" + std::to_string(line.line); }

// A file named "<something>.keys" (a file named ".keys" has no extension).
bool IsKeysFile(std::string_view relative) {
    std::string_view name = relative.substr(relative.rfind('/') + 1);
    return name.size() > 5 && name.substr(name.size() - 5) == ".keys";
}
} // namespace

void AssetKeyTable::AddText(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    TemplateParser::ForEachDataLine(text, file, errors, [&](const std::vector<std::string>& w, const std::string& where, int lineNo) {
        if (w.size() != 2 || IsPrefix(w[0]) != IsPrefix(w[1]) || w[0] == "*") {
            errors.push_back(where + "expected 'key path' or 'prefix* path*'");
            return;
        }
        bool prefix = IsPrefix(w[0]);
        auto& into = prefix ? prefixes_ : keys_;
        std::string key = prefix ? w[0].substr(0, w[0].size() - 1) : w[0];
        std::string path = prefix ? w[1].substr(0, w[1].size() - 1) : w[1];
        if (prefix) prefixPaths_.clear(); // a longer prefix may now win
        // emplace leaves an existing entry alone: the first line's path stays and the second is
        // only reported.
        auto [it, added] = into.emplace(key, Line{path, file, lineNo});
        if (!added) errors.push_back(where + "the key '" + w[0] + "' is listed twice (first at " + Place(it->second) + ")");
    });
}

AssetKeyTable AssetKeyTable::ReadFolder(const std::string& dataRoot, const std::string& folder, std::vector<std::string>& errors) {
    AssetKeyTable table;
    const fs::path dir = fs::path(dataRoot) / folder;
    // The walk's order is the order of the paths, folder by folder.
    for (const std::string& relative : AssetFileIndex::Walk(dir.string())) {
        if (!IsKeysFile(relative)) continue;
        // Normalising drops a "." folder, so errors say "a.keys" and not "./a.keys".
        std::string name = (fs::path(folder) / relative).lexically_normal().generic_string();
        std::string text;
        if (FileBytes::Read((dir / relative).string(), text) != FileBytes::Status::Ok) {
            // An unreadable file is reported and the others are still merged.
            errors.push_back(name + ": cannot be read");
            continue;
        }
        table.AddText(text, name, errors);
    }
    return table;
}

const std::string* AssetKeyTable::Get(const std::string& key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : &it->second.path;
}

std::optional<std::string> AssetKeyTable::Resolve(const std::string& key) const {
    if (const std::string* path = Find(key)) return *path;
    return std::nullopt;
}

const std::string* AssetKeyTable::Find(const std::string& key) const {
    if (const std::string* path = Get(key)) return path;
    auto kept = prefixPaths_.find(key);
    if (kept != prefixPaths_.end()) return &kept->second;
    // The key must be longer than the prefix. For "Audio/UI/Tap" the prefixes "Audio/" (6) and
    // "Audio/UI/" (9) both match; the second wins, and "Tap" is appended to its path.
    const Line* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, line] : prefixes_)
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLength) {
            best = &line;
            bestLength = prefix.size();
        }
    if (best == nullptr) return nullptr;
    std::string path = best->path + key.substr(bestLength);
    if (prefixPaths_.size() < KeepPaths) return &prefixPaths_.emplace(key, std::move(path)).first->second;
    lastPath_ = std::move(path);
    return &lastPath_;
}

// The kept prefix paths can stay, because Find asks the exact keys first.
bool AssetKeyTable::Add(const std::string& key, const std::string& path) {
    return keys_.emplace(key, Line{path, "", 0}).second;
}

// Compares the paths of exact keys one by one; paths reached through a prefix do not count.
bool AssetKeyTable::HasValue(const std::string& path) const {
    for (const auto& [key, line] : keys_)
        if (line.path == path) return true;
    return false;
}

void AssetKeyTable::Clear() {
    keys_.clear();
    prefixes_.clear();
    // Has to go with the prefixes, or Find would still answer from them.
    prefixPaths_.clear();
}

} // namespace Platform
