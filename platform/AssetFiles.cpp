/*
 * Answers lookups in the data folder from a sorted list of its files, taken once in the
 * constructor, so a check on a plain path is a binary search and not a system call. The
 * constructor also groups templates by file name and notes which files are sprite or audio lists.
 * BuildIndex reads those lists at the first call that needs them and keeps each line as a range
 * into its file's text; FindListEntry splits a line when its asset is asked for. The searches rely
 * on files_ staying in AssetFileIndex::PathLess order, and on the list lines being in plain string
 * order.
 */
#include "platform/AssetFiles.h"

#include "platform/AssetFileIndex.h"
#include "platform/FileBytes.h"
#include "platform/TemplateParser.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace Platform {

namespace {
// The slash test keeps a dot in a folder's name from counting: "a.b/c" stays whole, "a.b/c.ui"
// gives "a.b/c". Unlike in Extension, a leading dot counts here.
std::string DropExtension(const std::string& relative) {
    size_t dot = relative.rfind('.');
    size_t slash = relative.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return relative;
    return relative.substr(0, dot);
}

// The character after the folder has to be '/', so "ui/icons" does not take in "ui/icons2/a".
bool UnderFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool PathLess(const std::string& a, const std::string& b) { return AssetFileIndex::PathLess(a, b); }

// The file name's extension with its dot, as the file system names it ("" for ".hidden").
std::string_view Extension(std::string_view relative) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
    std::string_view name = relative.substr(relative.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
    return name.substr(dot);
}

std::string_view FileName(std::string_view relative) { return relative.substr(relative.rfind('/') + 1); }

// A relative path the index can answer for: no root, no empty, "." or ".." parts.
bool IsPlain(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') return false;
    // The last part sets begin to size + 1, which ends the loop. "ui/../x" fails at its second
    // part, "ui//x" at the empty one.
    for (size_t begin = 0; begin <= relative.size();) {
        size_t end = relative.find('/', begin);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
}

} // namespace

AssetFiles::AssetFiles(std::string root) : root_(std::move(root)) { IndexFolder(); }

void AssetFiles::IndexFolder() {
    files_ = AssetFileIndex::Files(root_);
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::string& file = files_[i];
        std::string_view ext = Extension(file);
        if (ext == ".sprites" || ext == ".audio") listFileIndices_.push_back(i);
        if (ext != ".ui") continue;
        std::string path = DropExtension(file);
        // The map key is copied out of path before push_back takes the string. Paths arrive in the
        // order of files_, so each name's list is in that order too.
        templatesByName_[std::string(FileName(path))].push_back(std::move(path));
    }
}

// Gives a half-open range. PathLess keeps a folder's files next to each other, so one binary
// search finds the first and a scan finds the end; a folder without files gives two equal indices.
std::pair<size_t, size_t> AssetFiles::FilesUnder(const std::string& folder) const {
    if (folder.empty()) return {0, files_.size()};
    // The closing slash keeps "ui" from matching "ui2/a.ui".
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    auto first = std::lower_bound(files_.begin(), files_.end(), prefix, PathLess);
    auto last = first;
    while (last != files_.end() && last->compare(0, prefix.size(), prefix) == 0) ++last;
    return {static_cast<size_t>(first - files_.begin()), static_cast<size_t>(last - files_.begin())};
}

// Nothing is returned both for a file that does not exist and for one that cannot be read. A path
// that is not plain skips the list and is tried on disk.
std::optional<std::string> AssetFiles::ReadText(const std::string& relative) const {
    if (IsPlain(relative) && !Exists(relative)) return std::nullopt;
    std::string text;
    if (FileBytes::Read(OnDisk(relative), text) != FileBytes::Status::Ok) return std::nullopt;
    return text;
}

std::optional<std::vector<uint8_t>> AssetFiles::ReadBytes(const std::string& relative) const {
    // A plain path the list does not hold needs no trip to the disk.
    if (IsPlain(relative) && !Exists(relative)) return std::nullopt;
    return FileBytes::Read(OnDisk(relative));
}

std::string AssetFiles::OnDisk(const std::string& relative) const {
    // A plain path joins as the library would join it, without making a path object.
    if (IsPlain(relative)) return root_.empty() ? relative : root_ + "/" + relative;
    // By the rules of fs::path an absolute path replaces the root here.
    return (fs::path(root_) / relative).string();
}

bool AssetFiles::Exists(const std::string& relative) const {
    if (IsPlain(relative)) return std::binary_search(files_.begin(), files_.end(), relative, PathLess);
    // With an error code the check gives false on failure where it would otherwise throw.
    std::error_code ec;
    return fs::is_regular_file(fs::path(root_) / relative, ec);
}

void AssetFiles::BuildIndex() {
    if (indexed_) return;
    // Set before the reading, so a list that cannot be read is left out and not tried again by
    // later lookups.
    indexed_ = true;
    // Every line is split here all the same, so that a bad line anywhere is reported at the first lookup.
    std::vector<std::string> words;
    std::string error;
    // One slot for each list file, so texts already read are not moved. The lines refer to their
    // text by file index and offset, not by pointer.
    listFiles_.reserve(listFileIndices_.size());
    for (size_t i : listFileIndices_) {
        const std::string& relative = files_[i];
        auto& index = Extension(relative) == ".sprites" ? sprites_ : audio_;
        size_t slash = relative.rfind('/');
        // The folder keeps its slash, and the list's own name plays no part: the line "star" in
        // "ui/main.sprites" files the asset "ui/star".
        std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash + 1);
        auto text = ReadText(relative);
        if (!text) continue;
        // Taken before the push_back, so it is the index of the slot filled next.
        const auto file = static_cast<uint32_t>(listFiles_.size());
        listFiles_.push_back({relative, std::move(*text)});
        const std::string& body = listFiles_.back().text;
        TemplateParser::ForEachLine(body, [&](std::string_view line, int lineNo) {
            bool split = TemplateParser::SplitWords(line, words, error);
            if (split && words.empty()) return;
            // A first word with '=' is a setting whose asset name was left out. The line is
            // reported and skipped, and the rest of the file is still indexed.
            if (!split || words[0].find('=') != std::string::npos) {
                indexErrors_.push_back(TemplateParser::Where(relative, lineNo) + (split ? "a line starts with the asset's name" : error));
                return;
            }
            // The offset holds only while line is a view into body, so the text must not be copied
            // before it is split.
            const auto begin = static_cast<uint32_t>(line.data() - body.data());
            index.push_back({folder + words[0], file, begin, static_cast<uint32_t>(line.size()), lineNo, nullptr});
        });
    }
    // Sorting waits until every list is read, since lines for one path may come from several
    // files. FindListEntry's binary search needs it.
    SortByPath(sprites_);
    SortByPath(audio_);
}

void AssetFiles::SortByPath(std::vector<ListLine>& lines) {
    // Lines of one path stay in the order they were read (file by file, front to back), and the
    // later one is kept.
    std::sort(lines.begin(), lines.end(), [](const ListLine& a, const ListLine& b) {
        if (int order = a.path.compare(b.path); order != 0) return order < 0;
        return a.file != b.file ? a.file < b.file : a.begin < b.begin;
    });
    // Keeps the last line of each run of equal paths, moving it forward in place. With a, a, b the
    // first a is skipped, the second goes to slot 0, b to slot 1, and two lines remain.
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && lines[i].path == lines[i + 1].path) continue;
        if (kept != i) lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
}

// Every type but Sprite is searched among the audio lines. The entry belongs to its line, and the
// lines do not change after BuildIndex, so the pointer is good for as long as this object lives.
const AssetFiles::ListEntry* AssetFiles::FindListEntry(AssetType type, const std::string& path) {
    BuildIndex();
    auto& index = type == AssetType::Sprite ? sprites_ : audio_;
    auto it = std::lower_bound(index.begin(), index.end(), path, [](const ListLine& l, const std::string& p) { return l.path < p; });
    if (it == index.end() || it->path != path) return nullptr;
    if (!it->entry) {
        const ListFile& file = listFiles_[it->file];
        auto entry = std::make_unique<ListEntry>(ListEntry{it->path, {}, file.relative, it->line});
        std::string error; // the line split once already
        TemplateParser::SplitWords(std::string_view(file.text).substr(it->begin, it->size), entry->words, error);
        it->entry = std::move(entry);
    }
    return it->entry.get();
}

// Sorted by path with no path twice, as SortByPath left the lines.
std::vector<std::string> AssetFiles::ListPaths(AssetType type, const std::string& folder) {
    BuildIndex();
    std::vector<std::string> out;
    for (const ListLine& line : type == AssetType::Sprite ? sprites_ : audio_)
        if (UnderFolder(line.path, folder)) out.push_back(line.path);
    return out;
}

const std::vector<std::string>& AssetFiles::IndexErrors() {
    BuildIndex();
    return indexErrors_;
}

std::vector<std::string> AssetFiles::FilesWithExtension(const std::string& folder, const std::string& ext) const {
    std::vector<std::string> out;
    auto [first, last] = FilesUnder(folder);
    for (size_t i = first; i < last; ++i)
        if (Extension(files_[i]) == ext) out.push_back(DropExtension(files_[i]));
    return out;
}

const std::vector<std::string>& AssetFiles::TemplatesNamed(const std::string& stem) const {
    // One shared empty list lets an unknown name return a reference too.
    static const std::vector<std::string> none;
    auto it = templatesByName_.find(stem);
    return it == templatesByName_.end() ? none : it->second;
}

// A path that names a file in full is taken first. Otherwise the first file in list order with
// that name wins: "docs/note" finds "docs/note.txt" and passes over "docs/note.ui".
std::string AssetFiles::TextFileFor(const std::string& path) const {
    if (Exists(path)) return path;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string_view name = FileName(path);
    // Only the asset's own folder: its sub-folders hold other assets.
    auto [first, last] = FilesUnder(folder);
    for (size_t i = first; i < last; ++i) {
        // Cuts the folder and its slash, so a slash still left means a file in a sub-folder.
        std::string_view file = std::string_view(files_[i]).substr(folder.empty() ? 0 : folder.size() + 1);
        if (file.find('/') != std::string_view::npos) continue;
        std::string_view ext = Extension(file);
        if (file.substr(0, file.size() - ext.size()) == name && !IsStoreExtension(std::string(ext))) return files_[i];
    }
    return "";
}

bool AssetFiles::IsStoreExtension(const std::string& ext) {
    return ext == ".ui" || ext == ".sprites" || ext == ".audio" || ext == ".skel" || ext == ".keys" || ext == ".atlas" || ext == ".controller";
}

// Files that differ only in their extension give the same path more than once: "note.md" and
// "note.txt" both give "note".
std::vector<std::string> AssetFiles::TextPaths(const std::string& folder) const {
    std::vector<std::string> out;
    auto [first, last] = FilesUnder(folder);
    for (size_t i = first; i < last; ++i)
        if (!IsStoreExtension(std::string(Extension(files_[i])))) out.push_back(DropExtension(files_[i]));
    return out;
}

} // namespace Platform
