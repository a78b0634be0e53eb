#include "core/SaveIOComponentFiles.h"

#include "platform/Clock.h"
#include "platform/FileStore.h"

#include <ctime>

using Platform::FileStore;

namespace Quarvel {

namespace {
[[noreturn]] void Raise(const std::string& error) {
    bool denied = error.rfind("access denied", 0) == 0;
    throw SaveIOError(denied ? SaveIOError::Kind::AccessDenied : SaveIOError::Kind::IO, error);
}

std::string Stamp() {
    std::time_t seconds = static_cast<std::time_t>(Platform::Clock::UtcMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}
} // namespace

void SaveIOComponentFiles::WriteSafely(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string tmp = TempPath(path);
    if (auto written = FileStore::Write(tmp, bytes); !written) {
        FileStore::Delete(tmp);
        Raise(written.error);
    }
    if (FileStore::Exists(path)) {
        // A copy, not a rename: the slot keeps a complete file at every moment.
        std::string error;
        auto previous = FileStore::Read(path, &error);
        Platform::FileResult copied = previous ? FileStore::Write(BackupPath(path), *previous) : Platform::FileResult{false, error};
        if (!copied) {
            FileStore::Delete(tmp);
            Raise(copied.error);
        }
    }
    if (auto replaced = FileStore::Replace(tmp, path); !replaced) {
        FileStore::Delete(tmp);
        Raise(replaced.error);
    }
}

std::vector<uint8_t> SaveIOComponentFiles::Read(const std::string& path) {
    std::string error;
    auto bytes = FileStore::Read(path, &error);
    if (!bytes) Raise(error);
    return std::move(*bytes);
}

std::string SaveIOComponentFiles::MoveAside(const std::string& path) {
    std::string base = path + ".unreadable-" + Stamp();
    std::string target = base;
    for (int n = 2; FileStore::Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (auto moved = FileStore::Replace(path, target); !moved) Raise(moved.error);
    return target;
}

} // namespace Quarvel
