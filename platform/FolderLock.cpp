/*
 * Holds a save folder by an exclusive flock on a file inside it. Take makes the folder, opens the
 * file, locks it and hands the open descriptor to a FolderLock. That object owns the lock until it
 * dies; a move passes the descriptor on and leaves -1 behind, which assignment and destructor
 * skip.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

std::optional<FolderLock> FolderLock::Take(const std::string& folder, FileResult& why) {
    why = FileStore::MakeFolder(folder);
    if (!why) return std::nullopt;
    const std::string path = (std::filesystem::path(folder) / FileName).string();
    // Not handed to child processes, which would otherwise keep the folder locked.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = FileResult{false, "cannot open the lock file " + path + ": " + std::strerror(errno)};
        return std::nullopt;
    }
    int locked = -1;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved before close, which may overwrite errno. EWOULDBLOCK alone means that another
        // holder has the lock.
        const int error = errno;
        ::close(fd);
        why = FileResult{false, error == EWOULDBLOCK ? "the save folder " + folder + " is in use by another running game"
                                                     : "cannot lock the save folder " + folder + ": " + std::strerror(error)};
        why.busy = error == EWOULDBLOCK;
        return std::nullopt;
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released first, otherwise its descriptor would leak.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Closing the only descriptor of the open file releases the lock.
FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace Platform
