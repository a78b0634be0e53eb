/*
 * Replaces a save slot's file by way of temporary files and renames, and reads files or renames
 * them out of the way for the loader. New bytes are written and compared under a temporary name,
 * the backup is refreshed from the previous save, and only then does the new file take the slot's
 * name. No state is kept between calls: the caller passes the paths and the last known good bytes.
 */
#include "core/SaveIOComponentFiles.h"

#include "core/LogPrinter.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"

#include <ctime>

using Platform::FileStore;

namespace Quarvel {

namespace {
// Denied is tested first because LoadWithRecovery stops on AccessDenied, while a file failing with
// another kind is moved aside.
[[noreturn]] void Raise(const Platform::FileResult& failure) {
    SaveIOError::Kind kind = failure.denied     ? SaveIOError::Kind::AccessDenied
                             : failure.tooLarge ? SaveIOError::Kind::TooLarge
                                                : SaveIOError::Kind::IO;
    throw SaveIOError(kind, failure.error);
}

std::string Stamp() {
    std::time_t seconds = static_cast<std::time_t>(Platform::Clock::UtcMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// The previous save to the backup, through its own temporary file. Only logged when it fails:
// the slot's new file matters more than the copy of the old one.
void RefreshBackup(const SaveSlotPaths& paths, std::span<const uint8_t> previous) {
    // Empty bytes mean nothing is known good. The slot's file is missing after a recovery moved it
    // aside; the backup may then be the only good copy, so it stays untouched.
    if (previous.empty() || !FileStore::Exists(paths.file)) return;
    if (!FileStore::Holds(paths.file, previous)) {
        LogPrinter::Warning("the save file " + paths.file +
                            " no longer holds what was last written to it: its backup is kept as it is");
        return;
    }
    // Each step runs only if the one before succeeded, so the old backup stays until a checked
    // copy is ready, and `written` ends with the first failure.
    Platform::FileResult written = FileStore::Write(paths.backupTemp, previous.data(), previous.size());
    if (written) written = FileStore::Holds(paths.backupTemp, previous);
    if (written) written = FileStore::Replace(paths.backupTemp, paths.backup);
    if (written) return;
    FileStore::Delete(paths.backupTemp);
    LogPrinter::Error("the backup " + paths.backup + " cannot be written (the save goes on): " + written.error);
}
} // namespace

SaveSlotPaths SaveSlotPaths::Of(const std::string& file) {
    return SaveSlotPaths{file, SaveIOComponentFiles::TempPath(file), SaveIOComponentFiles::BackupPath(file),
                         SaveIOComponentFiles::BackupTempPath(file)};
}

void SaveIOComponentFiles::WriteSafely(const SaveSlotPaths& paths, std::span<const uint8_t> bytes,
                                       std::span<const uint8_t> previous) {
    Platform::FileResult written = FileStore::Write(paths.temp, bytes.data(), bytes.size());
    // A store that reports success for a torn write is caught here, before anything is replaced.
    if (written) written = FileStore::Holds(paths.temp, bytes);
    if (!written) {
        FileStore::Delete(paths.temp);
        Raise(written);
    }
    // Must run before the slot's file is replaced: afterwards that file holds the new bytes, and a
    // changed save would no longer match `previous`, so its backup would not be refreshed.
    RefreshBackup(paths, previous);
    if (auto replaced = FileStore::Replace(paths.temp, paths.file); !replaced) {
        FileStore::Delete(paths.temp);
        Raise(replaced);
    }
}

void SaveIOComponentFiles::Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    if (auto read = FileStore::ReadInto(path, out, maxBytes); !read) Raise(read);
}

std::string SaveIOComponentFiles::MoveAside(const std::string& path) {
    std::string base = path + ".unreadable-" + Stamp();
    std::string target = base;
    // A second file moved within the same second gets "-2", a third "-3".
    for (int n = 2; FileStore::Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (auto moved = FileStore::Replace(path, target); !moved) Raise(moved);
    return target;
}

} // namespace Quarvel
