#include "platform/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
// Closes the file on every way out.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// One read for a vector of bytes and a string alike.
template <class Bytes>
FileBytes::Status ReadInto(const std::string& path, Bytes& out) {
    out.clear();
    OpenFile file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return FileBytes::Status::CannotOpen;
    // The size is a hint only: the file may change while it is read, and the system's own files
    // claim none. A byte more than the hint tells in the same read whether there is more, and
    // the rest is read in chunks until it ends.
    struct stat info {};
    const bool regular = ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
    const size_t hint = regular ? static_cast<size_t>(info.st_size) : 0;
    out.resize(hint + 1);
    ssize_t n = FileBytes::ReadUpTo(file.fd, reinterpret_cast<uint8_t*>(out.data()), hint + 1, regular ? hint : hint + 1);
    if (n >= 0) out.resize(static_cast<size_t>(n));
    if (n >= 0 && out.size() == hint + 1) {
        uint8_t chunk[16384];
        while ((n = FileBytes::ReadUpTo(file.fd, chunk, sizeof chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
    }
    if (n < 0) {
        out.clear();
        return FileBytes::Status::ReadError;
    }
    return FileBytes::Status::Ok;
}
} // namespace

FileBytes::Status FileBytes::Read(const std::string& path, std::vector<uint8_t>& out) { return ReadInto(path, out); }

FileBytes::Status FileBytes::Read(const std::string& path, std::string& out) { return ReadInto(path, out); }

std::optional<std::vector<uint8_t>> FileBytes::Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (Read(path, bytes) != Status::Ok) return std::nullopt;
    return bytes;
}

ssize_t FileBytes::ReadUpTo(int fd, uint8_t* into, size_t size, size_t enough) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done >= enough) break;
    }
    return static_cast<ssize_t>(done);
}

} // namespace Platform
