#include "platform/FileBytes.h"

#include <fstream>

namespace Platform {

FileBytes::Status FileBytes::Read(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::CannotOpen;
    // The size is a hint only: the file may change while it is read.
    std::error_code ec;
    if (auto size = std::filesystem::file_size(path, ec); !ec) out.reserve(static_cast<size_t>(size));
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        out.insert(out.end(), chunk, chunk + in.gcount());
    return in.bad() ? Status::ReadError : Status::Ok;
}

std::optional<std::vector<uint8_t>> FileBytes::Read(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (Read(path, bytes) != Status::Ok) return std::nullopt;
    return bytes;
}

} // namespace Platform
