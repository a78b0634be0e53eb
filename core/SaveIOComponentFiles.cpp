#include "core/SaveIOComponentFiles.h"

#include "platform/Clock.h"
#include "platform/FileStore.h"

#include <ctime>

using Platform::FileStore;

namespace Quarvel {

namespace {
[[noreturn]] void Raise(const Platform::FileResult& failure) {
    throw SaveIOError(failure.denied ? SaveIOError::Kind::AccessDenied : SaveIOError::Kind::IO, failure.error);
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
        Raise(written);
    }
    if (FileStore::Exists(path)) {
        // A copy, not a rename: the slot keeps a complete file at every moment.
        Platform::FileResult copied;
        if (auto previous = FileStore::Read(path, &copied)) copied = FileStore::Write(BackupPath(path), *previous);
        if (!copied) {
            FileStore::Delete(tmp);
            Raise(copied);
        }
    }
    if (auto replaced = FileStore::Replace(tmp, path); !replaced) {
        FileStore::Delete(tmp);
        Raise(replaced);
    }
}

std::vector<uint8_t> SaveIOComponentFiles::Read(const std::string& path) {
    Platform::FileResult failure;
    auto bytes = FileStore::Read(path, &failure);
    if (!bytes) Raise(failure);
    return std::move(*bytes);
}

std::string SaveIOComponentFiles::MoveAside(const std::string& path) {
    std::string base = path + ".unreadable-" + Stamp();
    std::string target = base;
    for (int n = 2; FileStore::Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (auto moved = FileStore::Replace(path, target); !moved) Raise(moved);
    return target;
}

} // namespace Quarvel
