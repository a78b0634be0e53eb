#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct FileResult {
    bool ok = true;
    std::string error; // why it failed, for the log
    bool denied = false; // the store refused the access (as opposed to an I/O fault)
    bool tooLarge = false; // a bounded read met a file larger than its bound
    bool busy = false; // another process holds the lock asked for
    explicit operator bool() const { return ok; }
};

// The device's raw file store: whole-file reads and writes in the private save folder. Nothing
// here allocates once the caller's buffers are large enough.
class FileStore {
public:
    // The save folder: a setting, defaulting to a per-user data folder
    // ($XDG_DATA_HOME/vorlane, else ~/.local/share/vorlane).
    static void SetSaveFolder(std::string folder);
    static const std::string& DefaultSaveFolder();
    // `name` inside the save folder.
    static std::string PathOf(const std::string& name);

    // The whole file, or nothing; `failure` (when given) then says why.
    static std::optional<std::vector<uint8_t>> Read(const std::string& path, FileResult* failure = nullptr);
    // The whole file into `out` (its capacity reused); a file of more than `maxBytes` bytes is
    // refused before its content is read (`tooLarge`).
    static FileResult ReadInto(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);
    // Whether the file holds exactly `bytes` (read back in small pieces, nothing kept).
    static FileResult Holds(const std::string& path, std::span<const uint8_t> bytes);
    // Writes the whole content, creating the folder when needed, and flushes it to the device.
    static FileResult Write(const std::string& path, const uint8_t* data, size_t size);
    static FileResult Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        return Write(path, bytes.data(), bytes.size());
    }
    // Makes the folder and those above it when missing; a failure names the folder and the
    // system's reason.
    static FileResult MakeFolder(const std::string& folder);
    static bool Exists(const std::string& path);
    // Renames `from` over `to` in one step (the old `to` is replaced atomically), and flushes the
    // folder so the rename survives a power cut.
    static FileResult Replace(const std::string& from, const std::string& to);
    static FileResult Delete(const std::string& path);

    // Fault injection for tests: the next write fails; the next write stores only its first
    // `keepBytes` bytes yet reports success (a torn write); every read and write is denied
    // until cleared (the files stay visible).
    static void FailNextWrite();
    static void TruncateNextWrite(size_t keepBytes);
    static void DenyAccess(bool deny);
    // Every write and every new folder fails with the system error `error` until cleared, as on
    // a read-only device (EROFS: renames and deletes fail too) or a full one (ENOSPC).
    static void FailWrites(int error);
    // The process is killed after `steps` more steps: each byte written is a step, and so is
    // each rename. The write in progress keeps the bytes written so far; from then on every
    // write, rename and delete fails without touching the disk, until the faults are cleared.
    static void KillAfter(uint64_t steps);
    static bool Killed();
    // Steps taken since the process started (bytes written plus renames).
    static uint64_t Steps();
    static void ClearFaults();
};

} // namespace Platform
