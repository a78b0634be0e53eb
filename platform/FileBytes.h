#pragma once
// The whole-file read that the file store, the resource folders, the asset files and the tools
// share. Game code goes through the file store instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

namespace Platform {

struct FileBytes {
    enum class Status { Ok, CannotOpen, ReadError };
    // Reads every byte of the file into `out` (emptied first, and left empty on an error).
    static Status Read(const std::string& path, std::vector<uint8_t>& out);
    static Status Read(const std::string& path, std::string& out);
    // The bytes, or nothing when the file cannot be opened or read.
    static std::optional<std::vector<uint8_t>> Read(const std::string& path);
    // Reads from `fd` until `size` bytes are in or the file ends; -1 on an error. Once `enough`
    // are in, a read that comes back short is taken for the end (as it is for a regular file).
    static ssize_t ReadUpTo(int fd, uint8_t* into, size_t size, size_t enough);
};

} // namespace Platform
