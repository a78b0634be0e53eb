#include "platform/AssetFileIndex.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr std::string_view Header = "vorlane-files 1";

// What tells a folder apart from its later self: a file added, removed or renamed in it sets its
// change time, which nothing can set back.
struct FolderStamp {
    std::string path; // relative; "." for the root
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
};

// A link the walk met, and whether it counted as a file.
struct LinkSeen {
    std::string path;
    bool file = false;
};

struct WalkRecord {
    std::vector<std::string> files;
    std::vector<FolderStamp> folders;
    std::vector<LinkSeen> links;
};

bool Before(int64_t s1, int64_t ns1, int64_t s2, int64_t ns2) { return s1 < s2 || (s1 == s2 && ns1 < ns2); }

FolderStamp StampOf(std::string path, const struct stat& info) {
    return {std::move(path), static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_ctim.tv_sec),
            static_cast<int64_t>(info.st_ctim.tv_nsec)};
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The regular files under `folder` (relative `prefix`). With `record`, the folders' stamps and
// the links go there too. False when a folder cannot be read: the walk stops there.
bool WalkFolder(const std::string& folder, const std::string& prefix, std::vector<std::string>& files, WalkRecord* record) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    struct stat info {};
    if (record != nullptr) {
        if (::fstat(::dirfd(dir), &info) != 0) {
            ::closedir(dir);
            return false;
        }
        record->folders.push_back(StampOf(prefix.empty() ? "." : prefix.substr(0, prefix.size() - 1), info));
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (prefix.empty() && name == AssetFileIndex::IndexName)) continue;
        std::string path = folder + "/" + entry->d_name;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN && ::lstat(path.c_str(), &info) == 0) type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        if (type == DT_DIR) {
            if (!WalkFolder(path, prefix + entry->d_name + "/", files, record)) {
                ok = false;
                break;
            }
        } else if (type == DT_REG) {
            files.push_back(prefix + entry->d_name);
        } else if (type == DT_LNK) {
            const bool file = IsRegularFile(path);
            if (file) files.push_back(prefix + entry->d_name);
            if (record != nullptr) record->links.push_back({prefix + entry->d_name, file});
        }
    }
    ::closedir(dir);
    return ok;
}

std::string Base(const std::string& root) { return root.empty() ? "." : root; }

std::string IndexPath(const std::string& root) { return Base(root) + "/" + std::string(AssetFileIndex::IndexName); }

uint64_t Checksum(std::string_view text) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// ---- the index's text: one entry a line, the last line the checksum of the lines before it

std::string Compose(const WalkRecord& record, const struct timespec& start) {
    std::string text;
    text.append(Header).append("\nstart ").append(std::to_string(start.tv_sec)).append(" ").append(std::to_string(start.tv_nsec)).append("\n");
    for (const FolderStamp& f : record.folders)
        text.append("folder ").append(std::to_string(f.device)).append(" ").append(std::to_string(f.inode)).append(" ")
            .append(std::to_string(f.seconds)).append(" ").append(std::to_string(f.nanoseconds)).append(" ").append(f.path).append("\n");
    for (const LinkSeen& l : record.links) text.append("link ").append(l.file ? "1 " : "0 ").append(l.path).append("\n");
    for (const std::string& file : record.files) text.append("file ").append(file).append("\n");
    const uint64_t sum = Checksum(text);
    text.append("end ").append(std::to_string(sum)).append("\n");
    return text;
}

// Reads the words of a line one by one; the path is the rest of the line.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}
    bool Word(std::string_view expected) {
        if (rest_.substr(0, expected.size()) != expected || rest_.size() == expected.size() || rest_[expected.size()] != ' ') return false;
        rest_.remove_prefix(expected.size() + 1);
        return true;
    }
    template <class Int>
    bool Number(Int& out) {
        auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), out);
        if (ec != std::errc() || end == rest_.data() + rest_.size() || *end != ' ') return false;
        rest_.remove_prefix(static_cast<size_t>(end - rest_.data()) + 1);
        return true;
    }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Splits the index into its lines (without the checksum's); false when it is cut short or damaged.
bool IndexLines(std::string_view text, std::vector<std::string_view>& lines) {
    if (text.empty() || text.back() != '\n') return false;
    const size_t lastStart = text.rfind('\n', text.size() - 2) + 1; // 0 when there is one line
    std::string_view last = text.substr(lastStart, text.size() - 1 - lastStart);
    uint64_t sum = 0;
    if (last.substr(0, 4) != "end ") return false;
    auto [end, ec] = std::from_chars(last.data() + 4, last.data() + last.size(), sum);
    if (ec != std::errc() || end != last.data() + last.size() || sum != Checksum(text.substr(0, lastStart))) return false;
    for (size_t begin = 0; begin < lastStart;) {
        size_t stop = text.find('\n', begin);
        lines.push_back(text.substr(begin, stop - begin));
        begin = stop + 1;
    }
    return lines.size() >= 2 && lines[0] == Header;
}

// True while the folder is the one the index saw, changed by nothing since the walk began.
bool Unchanged(const std::string& root, LineReader line, int64_t startSeconds, int64_t startNanoseconds) {
    FolderStamp seen;
    if (!line.Number(seen.device) || !line.Number(seen.inode) || !line.Number(seen.seconds) || !line.Number(seen.nanoseconds)) return false;
    if (!Before(seen.seconds, seen.nanoseconds, startSeconds, startNanoseconds)) return false;
    const std::string relative(line.Rest());
    struct stat info {};
    if (::stat((relative == "." ? Base(root) : Base(root) + "/" + relative).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    const FolderStamp now = StampOf(relative, info);
    return now.device == seen.device && now.inode == seen.inode && now.seconds == seen.seconds && now.nanoseconds == seen.nanoseconds;
}

bool WriteAll(int fd, std::string_view text) {
    if (::ftruncate(fd, 0) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Walks the folder for its index. Writing to the index file first gives the time the walk began
// by the file system's own clock; a folder changed at that time or later is retried.
bool RecordFolder(const std::string& root, int fd, WalkRecord& record, struct timespec& start, std::string& error) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        struct stat info {};
        if (!WriteAll(fd, "being written\n") || ::fstat(fd, &info) != 0) {
            error = "cannot write " + IndexPath(root) + ": " + std::strerror(errno);
            return false;
        }
        start = info.st_mtim;
        record = WalkRecord{};
        if (!WalkFolder(Base(root), "", record.files, &record)) {
            error = "cannot read every folder of " + Base(root);
            return false;
        }
        const bool settled = std::all_of(record.folders.begin(), record.folders.end(), [&](const FolderStamp& f) { return Before(f.seconds, f.nanoseconds, start.tv_sec, start.tv_nsec); });
        if (settled) return true;
        const struct timespec pause {0, 2000000};
        ::nanosleep(&pause, nullptr);
    }
    error = Base(root) + " kept changing while it was listed";
    return false;
}
} // namespace

bool AssetFileIndex::PathLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        if (a[i] == '/') return true;
        if (b[i] == '/') return false;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

std::vector<std::string> AssetFileIndex::Walk(const std::string& root) {
    std::vector<std::string> files;
    struct stat info {};
    if (root.empty() || ::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return files;
    // Read by hand: the library's walk and its relative paths cost several times the reads.
    WalkFolder(root, "", files, nullptr);
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return PathLess(a, b); });
    return files;
}

std::optional<std::vector<std::string>> AssetFileIndex::FromIndex(const std::string& root) {
    std::string text;
    if (root.empty() || FileBytes::Read(IndexPath(root), text) != FileBytes::Status::Ok) return std::nullopt;
    std::vector<std::string_view> lines;
    if (!IndexLines(text, lines)) return std::nullopt;
    LineReader startLine(lines[1]);
    int64_t startSeconds = 0, startNanoseconds = 0;
    if (!startLine.Word("start") || !startLine.Number(startSeconds)) return std::nullopt;
    auto [end, ec] = std::from_chars(startLine.Rest().data(), startLine.Rest().data() + startLine.Rest().size(), startNanoseconds);
    if (ec != std::errc() || end != startLine.Rest().data() + startLine.Rest().size()) return std::nullopt;
    std::vector<std::string> files;
    files.reserve(lines.size());
    for (size_t i = 2; i < lines.size(); ++i) {
        LineReader line(lines[i]);
        if (line.Word("folder")) {
            if (!Unchanged(root, line, startSeconds, startNanoseconds)) return std::nullopt;
        } else if (line.Word("link")) {
            // The folder holding a link may stay as it was while what it points at changes.
            const std::string_view kind = line.Rest().substr(0, 2);
            if ((kind != "0 " && kind != "1 ") || IsRegularFile(Base(root) + "/" + std::string(line.Rest().substr(2))) != (kind == "1 ")) return std::nullopt;
        } else if (line.Word("file")) {
            // In the walk's order as written: the checksum vouches for that.
            if (line.Rest().empty()) return std::nullopt;
            files.emplace_back(line.Rest());
        } else {
            return std::nullopt;
        }
    }
    return files;
}

std::vector<std::string> AssetFileIndex::Files(const std::string& root) {
    if (auto files = FromIndex(root)) return std::move(*files);
    return Walk(root);
}

bool AssetFileIndex::Write(const std::string& root, std::string& error) {
    const std::string path = IndexPath(root);
    // Made once and then rewritten in place: making it changes the folder, rewriting it does not.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    WalkRecord record;
    struct timespec start {};
    bool ok = RecordFolder(root, fd, record, start, error);
    if (ok) {
        auto newline = [](const auto& entry) { return entry.path.find('\n') != std::string::npos; };
        if (std::any_of(record.folders.begin(), record.folders.end(), newline) || std::any_of(record.links.begin(), record.links.end(), newline) ||
            std::any_of(record.files.begin(), record.files.end(), [](const std::string& f) { return f.find('\n') != std::string::npos; })) {
            error = "a name under " + Base(root) + " holds a line break";
            ok = false;
        }
    }
    if (ok) {
        std::sort(record.files.begin(), record.files.end(), [](const std::string& a, const std::string& b) { return PathLess(a, b); });
        ok = WriteAll(fd, Compose(record, start));
        if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

} // namespace Platform
