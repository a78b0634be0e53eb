#pragma once
// One running game per save folder: an exclusive lock on a file in the folder, held from the
// start to the exit. Two games on one folder would write the same temporary files and each
// overwrite the other's progress.
#include "platform/FileStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class FolderLock {
public:
    // Stays in the folder: removing it at exit would let a third game lock a new file while a
    // second still holds the old one.
    static constexpr std::string_view FileName = "vorlane.lock";

    // Makes the folder when missing and locks it without waiting. Nothing, with the reason in
    // `why`, when the folder cannot be made or locked, or another holder has it (`why.busy`).
    static std::optional<FolderLock> Take(const std::string& folder, FileResult& why);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace Platform
