#include "platform/FileStore.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform {

namespace {
struct Faults {
    bool failNext = false;
    std::optional<size_t> truncateNext;
    bool deny = false;
};
Faults& F() {
    static Faults faults;
    return faults;
}

std::string DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (fs::path(xdg) / "vorlane").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "vorlane").string();
    return "save";
}

std::string& Folder() {
    static std::string folder = DefaultFolder();
    return folder;
}

FileResult Fail(std::string why) { return FileResult{false, std::move(why)}; }
FileResult Denied(const std::string& path) { return FileResult{false, "access denied: " + path, true}; }
} // namespace

void FileStore::SetSaveFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& FileStore::DefaultSaveFolder() { return Folder(); }

std::string FileStore::PathOf(const std::string& name) { return (fs::path(Folder()) / name).string(); }

std::optional<std::vector<uint8_t>> FileStore::Read(const std::string& path, FileResult* failure) {
    FileResult result;
    std::vector<uint8_t> bytes;
    if (F().deny) {
        result = Denied(path);
    } else {
        switch (FileBytes::Read(path, bytes)) {
        case FileBytes::Status::Ok: return bytes;
        case FileBytes::Status::CannotOpen: result = Fail("cannot open " + path); break;
        case FileBytes::Status::ReadError: result = Fail("read error on " + path); break;
        }
    }
    if (failure) *failure = std::move(result);
    return std::nullopt;
}

FileResult FileStore::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (F().deny) return Denied(path);
    if (F().failNext) {
        F().failNext = false;
        return Fail("write failed (injected): " + path);
    }
    size_t size = bytes.size();
    if (F().truncateNext) {
        size = std::min(size, *F().truncateNext);
        F().truncateNext.reset();
    }
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return Fail("cannot open " + path + " for writing: " + std::strerror(errno));
    bool ok = size == 0 || std::fwrite(bytes.data(), 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return Fail("write error on " + path + ": " + std::strerror(errno));
    return {};
}

bool FileStore::Exists(const std::string& path) {
    if (F().deny) return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileResult FileStore::Replace(const std::string& from, const std::string& to) {
    if (F().deny) return Denied(to);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return Fail("cannot rename " + from + " to " + to + ": " + ec.message());
    return {};
}

FileResult FileStore::Delete(const std::string& path) {
    if (F().deny) return Denied(path);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return Fail("cannot delete " + path + ": " + ec.message());
    return {};
}

void FileStore::FailNextWrite() { F().failNext = true; }
void FileStore::TruncateNextWrite(size_t keepBytes) { F().truncateNext = keepBytes; }
void FileStore::DenyAccess(bool deny) { F().deny = deny; }
void FileStore::ClearFaults() { F() = Faults{}; }

} // namespace Platform
