#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct FileResult {
    bool ok = true;
    std::string error; // why it failed, for the log
    bool denied = false; // the store refused the access (as opposed to an I/O fault)
    explicit operator bool() const { return ok; }
};

// The device's raw file store: whole-file reads and writes in the private save folder.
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
    // Writes the whole content, creating the folder when needed, and flushes it to the device.
    static FileResult Write(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool Exists(const std::string& path);
    // Renames `from` over `to` in one step (the old `to` is replaced atomically).
    static FileResult Replace(const std::string& from, const std::string& to);
    static FileResult Delete(const std::string& path);

    // Fault injection for tests: the next write fails; the next write stores only its first
    // `keepBytes` bytes yet reports success (a torn write); every access is denied until cleared.
    static void FailNextWrite();
    static void TruncateNextWrite(size_t keepBytes);
    static void DenyAccess(bool deny);
    static void ClearFaults();
};

} // namespace Platform
