#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {

// A failure of the file store while writing or reading the save file.
class SaveIOError : public std::runtime_error {
public:
    // TooLarge: a file beyond any real save's size, refused before it is read.
    enum class Kind { IO, AccessDenied, TooLarge };
    SaveIOError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

// The files of one save slot, named once so a write builds no path.
struct SaveSlotPaths {
    std::string file;       // SaveFile1.data
    std::string temp;       // the new file until it is complete
    std::string backup;     // the previous file
    std::string backupTemp; // the new backup until it is complete

    static SaveSlotPaths Of(const std::string& file);
};

// The file handling of the save slot: a write never leaves the slot or its backup without a
// complete file, and an unreadable file is moved aside, never deleted.
class SaveIOComponentFiles {
public:
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
    static std::string BackupTempPath(const std::string& path) { return path + ".bak.tmp"; }

    // Writes the temporary file (flushed) and checks that it reads back as `bytes`; then, when
    // the slot's file still holds `previous` (what was last read from it or written to it), writes
    // those bytes to the backup through the backup's own temporary file; then renames the new
    // file into place. A backup that cannot be written is logged and the save goes on. On any
    // other failure the slot's file is as it was; throws SaveIOError.
    static void WriteSafely(const SaveSlotPaths& paths, std::span<const uint8_t> bytes,
                            std::span<const uint8_t> previous);

    // Reads a whole file of at most `maxBytes` bytes into `out`; throws SaveIOError.
    static void Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

    // Renames an unreadable file to `path.unreadable-YYYYMMDD-HHMMSS` (with a counter when that
    // exists already) and returns the new path; throws SaveIOError when the rename fails.
    static std::string MoveAside(const std::string& path);
};

} // namespace Quarvel
