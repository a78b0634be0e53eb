#include "platform/AssetFiles.h"

#include "platform/FileBytes.h"
#include "platform/TemplateParser.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace Platform {

namespace {
// The path relative to the root with '/' separators.
std::string Relative(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

std::string DropExtension(const std::string& relative) {
    size_t dot = relative.rfind('.');
    size_t slash = relative.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return relative;
    return relative.substr(0, dot);
}

bool UnderFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The regular files of the folder (and of its sub-folders when `recursive`), sorted.
std::vector<fs::path> SortedFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    auto collect = [&](auto it) {
        for (; !ec && it != decltype(it)(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
    };
    if (recursive)
        collect(fs::recursive_directory_iterator(dir, ec));
    else
        collect(fs::directory_iterator(dir, ec));
    std::sort(files.begin(), files.end());
    return files;
}

template <class F>
void ForEachFile(const fs::path& dir, F&& visit) {
    for (const auto& f : SortedFiles(dir, true)) visit(f);
}
} // namespace

std::optional<std::string> AssetFiles::ReadText(const std::string& relative) const {
    auto bytes = ReadBytes(relative);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> AssetFiles::ReadBytes(const std::string& relative) const {
    return FileBytes::Read(fs::path(root_) / relative);
}

bool AssetFiles::Exists(const std::string& relative) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(root_) / relative, ec);
}

void AssetFiles::BuildIndex() {
    if (indexed_) return;
    indexed_ = true;
    fs::path root(root_);
    ForEachFile(root, [&](const fs::path& file) {
        std::string ext = file.extension().string();
        if (ext != ".sprites" && ext != ".audio") return;
        auto& index = ext == ".sprites" ? sprites_ : audio_;
        std::string relative = Relative(file, root);
        std::string folder = Relative(file.parent_path(), root);
        if (folder == ".") folder.clear();
        auto text = ReadText(relative);
        if (!text) return;
        TemplateParser::ForEachDataLine(*text, relative, indexErrors_, [&](std::vector<std::string>& words, const std::string& where, int lineNo) {
            if (words[0].find('=') != std::string::npos) {
                indexErrors_.push_back(where + "a line starts with the asset's name");
                return;
            }
            std::string path = folder.empty() ? words[0] : folder + "/" + words[0];
            index[path] = ListEntry{path, std::move(words), relative, lineNo};
        });
    });
}

const AssetFiles::ListEntry* AssetFiles::FindListEntry(AssetType type, const std::string& path) {
    BuildIndex();
    auto& index = type == AssetType::Sprite ? sprites_ : audio_;
    auto it = index.find(path);
    return it == index.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetFiles::ListPaths(AssetType type, const std::string& folder) {
    BuildIndex();
    std::vector<std::string> out;
    for (const auto& [path, entry] : type == AssetType::Sprite ? sprites_ : audio_)
        if (UnderFolder(path, folder)) out.push_back(path);
    return out;
}

const std::vector<std::string>& AssetFiles::IndexErrors() {
    BuildIndex();
    return indexErrors_;
}

std::vector<std::string> AssetFiles::FilesWithExtension(const std::string& folder, const std::string& ext) const {
    std::vector<std::string> out;
    fs::path root(root_);
    ForEachFile(folder.empty() ? root : root / folder, [&](const fs::path& file) {
        if (file.extension() == ext) out.push_back(DropExtension(Relative(file, root)));
    });
    return out;
}

std::vector<std::string> AssetFiles::TemplatesNamed(const std::string& stem) const {
    std::vector<std::string> out;
    for (const std::string& path : FilesWithExtension("", ".ui")) {
        size_t slash = path.rfind('/');
        if ((slash == std::string::npos ? path : path.substr(slash + 1)) == stem) out.push_back(path);
    }
    return out;
}

std::string AssetFiles::TextFileFor(const std::string& path) const {
    if (Exists(path)) return path;
    fs::path full = fs::path(root_) / path;
    // Only the asset's own folder: its sub-folders hold other assets.
    for (const fs::path& file : SortedFiles(full.parent_path(), false))
        if (file.stem() == full.filename() && !IsStoreExtension(file.extension().string()))
            return Relative(file, fs::path(root_));
    return "";
}

bool AssetFiles::IsStoreExtension(const std::string& ext) {
    return ext == ".ui" || ext == ".sprites" || ext == ".audio" || ext == ".skel" || ext == ".keys" || ext == ".atlas" || ext == ".controller";
}

std::vector<std::string> AssetFiles::TextPaths(const std::string& folder) const {
    std::vector<std::string> out;
    fs::path root(root_);
    ForEachFile(folder.empty() ? root : root / folder, [&](const fs::path& file) {
        if (!IsStoreExtension(file.extension().string())) out.push_back(DropExtension(Relative(file, root)));
    });
    return out;
}

} // namespace Platform
