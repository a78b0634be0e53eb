#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {

// A failure of the file store while writing or reading the save file.
class SaveIOError : public std::runtime_error {
public:
    enum class Kind { IO, AccessDenied };
    SaveIOError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

// The file handling of the save slot: a write never leaves the slot without a complete file, and
// an unreadable file is moved aside, never deleted.
class SaveIOComponentFiles {
public:
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }

    // Writes `path.tmp` (flushed), copies the current file to `path.bak`, then renames the new
    // file into place. On any failure the file at `path` is as it was; throws SaveIOError.
    static void WriteSafely(const std::string& path, const std::vector<uint8_t>& bytes);

    // Reads a whole file; throws SaveIOError.
    static std::vector<uint8_t> Read(const std::string& path);

    // Renames an unreadable file to `path.unreadable-YYYYMMDD-HHMMSS` (with a counter when that
    // exists already) and returns the new path; throws SaveIOError when the rename fails.
    static std::string MoveAside(const std::string& path);
};

} // namespace Quarvel
