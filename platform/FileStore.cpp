/*
 * Reads, verifies, writes, renames and deletes whole files through system calls and reports every
 * failure as a FileResult with a reason. Write empties its target in place and flushes it, while
 * Replace renames a finished file over another, so content that must survive an interruption is
 * written under a second name, checked with Holds and then moved over. A process-wide set of
 * injected faults is consulted ahead of the real calls. Bytes written and renames are counted as
 * steps, which lets a simulated kill fall in the middle of a write or just before a rename.
 */
#include "platform/FileStore.h"

#include "platform/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform {

namespace {
// failNext and truncateNext are used up by one write; deny and writeError last until they are
// changed. Once killed is set, writes, renames and deletes fail until KillAfter or ClearFaults
// resets it.
struct Faults {
    bool failNext = false;
    std::optional<size_t> truncateNext;
    bool deny = false;
    std::optional<uint64_t> killAfter; // steps left before the kill
    bool killed = false;
    int writeError = 0; // the errno every write fails with; 0: none
};
Faults& F() {
    static Faults faults;
    return faults;
}
// Counted without a kill budget too, so a run without faults shows which values are worth passing
// to KillAfter.
uint64_t g_steps = 0;

// An environment variable that is set but empty counts as unset. With neither available, the
// folder is relative to the working directory.
std::string DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (fs::path(xdg) / "vorlane").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "vorlane").string();
    return "save";
}

// The environment is read once, on first use; changing it later has no effect.
std::string& Folder() {
    static std::string folder = DefaultFolder();
    return folder;
}

FileResult Fail(std::string why) { return FileResult{false, std::move(why)}; }
FileResult Denied(const std::string& path) { return FileResult{false, "access denied: " + path, true}; }
// A failed system call on `path`; a refusal of the system counts as a denial.
FileResult FromErrno(const std::string& what, const std::string& path, int error) {
    if (error == EACCES || error == EPERM) return FileResult{false, "access denied: " + path + " (" + std::strerror(error) + ")", true};
    return Fail(what + " " + path + ": " + std::strerror(error));
}
FileResult KilledResult(const std::string& path) { return Fail("the process was killed (injected): " + path); }

// Takes up to `want` steps of the kill budget; returns how many may happen.
uint64_t TakeSteps(uint64_t want) {
    Faults& f = F();
    if (!f.killAfter) {
        g_steps += want;
        return want;
    }
    // With a budget of 10, a request for 4 leaves 6, and a following request for 8 gets 6 and sets
    // killed. Using up the budget exactly does not kill; the next step does.
    uint64_t granted = std::min(want, *f.killAfter);
    *f.killAfter -= granted;
    g_steps += granted;
    if (granted < want) f.killed = true;
    return granted;
}

// The folder part of `path` into `out` (no allocation); false when there is none or it is too long.
bool FolderOf(const std::string& path, char (&out)[4096]) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    // A file directly under the root has its slash at 0, and its folder is "/" rather than an
    // empty name.
    size_t length = slash == 0 ? 1 : slash;
    if (length >= sizeof out) return false;
    std::memcpy(out, path.data(), length);
    out[length] = '\0';
    return true;
}

// A rename changes the folder, so the folder itself must be flushed for the new name to survive a
// power loss. Errors are ignored because the rename has already happened.
void SyncFolderOf(const std::string& path) {
    char folder[4096];
    if (!FolderOf(path, folder)) return;
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FileResult FolderFailure(const std::string& folder, int error) {
    FileResult result = Fail("cannot create the folder " + folder + ": " + std::strerror(error));
    result.denied = error == EACCES || error == EPERM;
    return result;
}

// The open file in `fd`, or why not. A missing folder is made first; when it cannot be, the
// reason is its own, not the "no such file" of the open.
FileResult OpenForWriting(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) return {};
    // Only a missing folder is worth a second try; any other error, or a path without a folder
    // part, is reported at once.
    if (errno != ENOENT || !fs::path(path).has_parent_path()) return FromErrno("cannot open for writing", path, errno);
    // Only the first write into a new folder gets here.
    if (FileResult made = FileStore::MakeFolder(fs::path(path).parent_path().string()); !made) return made;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return FromErrno("cannot open for writing", path, errno);
    return {};
}

// The injected device error of a write, worded as the system call that fails would have it.
FileResult DeviceError(const std::string& path) {
    const int error = F().writeError;
    return FromErrno(error == ENOSPC ? "write error on" : "cannot open for writing", path, error);
}

// A single write may take only part of the data: if 4096 of 10000 bytes go through, the loop
// continues with the other 5904. An interrupted call is repeated.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads up to `size` bytes; the count read (short only at the end of the file), or -1.
ssize_t ReadUpTo(int fd, uint8_t* data, size_t size) { return FileBytes::ReadUpTo(fd, data, size, size); }

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
} // namespace

void FileStore::SetSaveFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& FileStore::DefaultSaveFolder() { return Folder(); }

// With the path operator, an absolute name replaces the save folder instead of being appended to
// it.
std::string FileStore::PathOf(const std::string& name) { return (fs::path(Folder()) / name).string(); }

std::optional<std::vector<uint8_t>> FileStore::Read(const std::string& path, FileResult* failure) {
    std::vector<uint8_t> bytes;
    FileResult result = ReadInto(path, bytes, std::numeric_limits<size_t>::max());
    if (result) return bytes;
    if (failure) *failure = std::move(result);
    return std::nullopt;
}

// Leaves `out` empty on every failure. tooLarge is set both when the reported size exceeds the
// bound and when the bytes actually read do.
FileResult FileStore::ReadInto(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    if (F().deny) return Denied(path);
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return FromErrno("cannot open", path, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return FromErrno("cannot inspect", path, errno);
    if (S_ISDIR(info.st_mode)) return Fail("cannot read " + path + ": it is a folder");
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        FileResult result = Fail(path + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                                 std::to_string(maxBytes) + " it may");
        result.tooLarge = true;
        return result;
    }
    // The size is a hint only: the file may change while it is read; the bound holds regardless.
    size_t want = static_cast<size_t>(info.st_size);
    for (;;) {
        size_t at = out.size();
        size_t chunk = std::max<size_t>(want - std::min(want, at), 4096);
        // Asks for one byte beyond the bound so that an oversized file shows itself. With a bound
        // of 100 and a reported size of 40, it asks for 101: 40 bytes back means the end, 101
        // means the file grew too big. The largest size_t stands for no bound and is skipped, as
        // adding 1 would wrap to 0.
        if (maxBytes != std::numeric_limits<size_t>::max()) chunk = std::min(chunk, maxBytes + 1 - at);
        out.resize(at + chunk);
        ssize_t n = ReadUpTo(file.fd, out.data() + at, chunk);
        if (n < 0) {
            out.clear();
            return FromErrno("read error on", path, errno);
        }
        out.resize(at + static_cast<size_t>(n));
        if (out.size() > maxBytes) {
            out.clear();
            FileResult result = Fail(path + " grew beyond the " + std::to_string(maxBytes) + " bytes it may hold");
            result.tooLarge = true;
            return result;
        }
        // ReadUpTo falls short only at the end of the file. A file that fills the chunk exactly
        // takes one more round, which reads 0 bytes.
        if (static_cast<size_t>(n) < chunk) return {};
    }
}

// Compares in chunks without loading the file whole.
FileResult FileStore::Holds(const std::string& path, std::span<const uint8_t> bytes) {
    if (F().deny) return Denied(path);
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return FromErrno("cannot open", path, errno);
    uint8_t chunk[4096];
    size_t at = 0;
    for (;;) {
        ssize_t n = ReadUpTo(file.fd, chunk, sizeof chunk);
        if (n < 0) return FromErrno("read error on", path, errno);
        size_t got = static_cast<size_t>(n);
        // The length is tested first, so the comparison cannot run past the end of `bytes` when
        // the file is longer.
        if (got > bytes.size() - at || std::memcmp(chunk, bytes.data() + at, got) != 0)
            return Fail(path + " does not hold what was written to it");
        at += got;
        if (got < sizeof chunk) break;
    }
    // Catches a file that is a correct but shorter beginning: 6 matching bytes of 10 get through
    // the loop and fail here.
    if (at != bytes.size())
        return Fail(path + " does not hold what was written to it (" + std::to_string(at) + " of " +
                    std::to_string(bytes.size()) + " bytes)");
    return {};
}

// Opening truncates the file, so its old content is lost even if a later step fails.
FileResult FileStore::Write(const std::string& path, const uint8_t* data, size_t length) {
    Faults& f = F();
    if (f.killed) return KilledResult(path);
    if (f.deny) return Denied(path);
    if (f.writeError != 0) return DeviceError(path);
    if (f.failNext) {
        f.failNext = false;
        return Fail("write failed (injected): " + path);
    }
    size_t size = length;
    if (f.truncateNext) {
        // The cut is not reported: the write still returns success, and only a check such as Holds
        // reveals it.
        size = std::min(size, *f.truncateNext);
        f.truncateNext.reset();
    }
    Fd file{-1};
    if (FileResult opened = OpenForWriting(path, file.fd); !opened) return opened;
    size_t allowed = static_cast<size_t>(TakeSteps(size));
    if (!WriteAll(file.fd, data, allowed)) return FromErrno("write error on", path, errno);
    if (F().killed) return KilledResult(path); // died mid-write: what reached the file stays
    if (::fsync(file.fd) != 0) return FromErrno("cannot flush", path, errno);
    // The descriptor leaves the guard before the close, so its result can be checked and it is not
    // closed twice.
    int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return FromErrno("write error on", path, errno);
    return {};
}

// Missing parents are created too, and a folder that already exists is a success.
FileResult FileStore::MakeFolder(const std::string& folder) {
    if (F().writeError != 0) return FolderFailure(folder, F().writeError);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return FolderFailure(folder, ec.value());
    return {};
}

// True for regular files only, so a folder of that name does not count; a link is followed.
bool FileStore::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileResult FileStore::Replace(const std::string& from, const std::string& to) {
    if (F().killed) return KilledResult(to);
    if (F().deny) return Denied(to);
    if (F().writeError == EROFS) return FromErrno("cannot rename " + from + " to", to, EROFS);
    // The step is taken before the rename, so a kill here leaves the old target untouched.
    if (TakeSteps(1) == 0) return KilledResult(to);
    if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno("cannot rename " + from + " to", to, errno);
    SyncFolderOf(to);
    return {};
}

// A file that is already gone counts as deleted.
FileResult FileStore::Delete(const std::string& path) {
    if (F().killed) return KilledResult(path);
    if (F().deny) return Denied(path);
    if (F().writeError == EROFS) return FromErrno("cannot delete", path, EROFS);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FromErrno("cannot delete", path, errno);
    return {};
}

void FileStore::FailNextWrite() { F().failNext = true; }
void FileStore::TruncateNextWrite(size_t keepBytes) { F().truncateNext = keepBytes; }
void FileStore::DenyAccess(bool deny) { F().deny = deny; }
void FileStore::FailWrites(int error) { F().writeError = error; }
// Also revives a killed store with a fresh budget. With 0 steps, the next rename or non-empty
// write fails.
void FileStore::KillAfter(uint64_t steps) {
    F().killAfter = steps;
    F().killed = false;
}
bool FileStore::Killed() { return F().killed; }
uint64_t FileStore::Steps() { return g_steps; }
// The step counter is not part of the faults and runs on.
void FileStore::ClearFaults() { F() = Faults{}; }

} // namespace Platform
