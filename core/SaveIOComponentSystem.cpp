#include "core/SaveIOComponent.h"

#include "core/DBComponent.h"
#include "core/IdGenerator.h"
#include "core/LogPrinter.h"
#include "core/PackHelper.h"
#include "core/RoleComponent.h"
#include "core/SaveFormat.h"
#include "core/SaveIOComponentFiles.h"
#include "core/StartupServices.h"
#include "core/StringFormat.h"
#include "platform/FileStore.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace Quarvel {

std::string SaveIOComponentSystem::GetSaveFileName(const SaveIOComponent&, int32_t index) {
    return StringFormat::Format(SaveIOComponent::SaveFileNameFormat, {index});
}

std::string SaveIOComponentSystem::GetSaveFilePath(const SaveIOComponent& self, int32_t index) {
    return (std::filesystem::path(self.saveFolder) / GetSaveFileName(self, index)).string();
}

bool SaveIOComponentSystem::FileExist(const SaveIOComponent& self, int32_t index) {
    return Platform::FileStore::Exists(GetSaveFilePath(self, index));
}

const SaveSlotPaths& SaveIOComponentSystem::SlotPaths(SaveIOComponent& self, int32_t index) {
    if (self.slotPathsIndex != index || self.slotPaths.file.empty()) {
        self.slotPaths = SaveSlotPaths::Of(GetSaveFilePath(self, index));
        self.slotPathsIndex = index;
    }
    return self.slotPaths;
}

namespace {
// A failure that repeats the one before is not logged again: the autosave would repeat it each
// minute.
void RecordFailure(const std::string& why, const std::string& logged) {
    ++SaveIOComponent::failedThisRun;
    if (why == SaveIOComponent::saveFailure) return;
    LogPrinter::Error(logged);
    SaveIOComponent::saveFailure = why;
    ++SaveIOComponent::saveFailureSerial;
}

// The two buffers take turns holding the file: room for twice its size (and never less than a
// fresh game's file needs), so the file's slow growth in play costs no allocation.
constexpr size_t MinSaveBufferBytes = 64u << 10;
void ReserveBuffers(SaveIOComponent& self) {
    const size_t size = std::max(self.lastGoodBytes.size(), self.writeBuffer.size());
    const size_t room = std::max(MinSaveBufferBytes, 2 * size);
    for (std::vector<uint8_t>* buffer : {&self.writeBuffer, &self.lastGoodBytes})
        if (buffer->capacity() < size + size / 2 || buffer->capacity() < MinSaveBufferBytes) buffer->reserve(room);
}

void RecordSuccess(const std::string& path) {
    ++SaveIOComponent::writtenThisRun;
    if (SaveIOComponent::saveFailure.empty()) return;
    LogPrinter::Info("the save works again: written to " + path);
    SaveIOComponent::saveFailure.clear();
}
} // namespace

std::string SaveIOComponentSystem::FailureNotice() {
    return SaveIOComponent::saveFailure.empty() ? std::string() : "the game cannot save: " + SaveIOComponent::saveFailure;
}

void SaveIOComponentSystem::Save(SaveIOComponent& self) {
    if (!self.SaveComponent) return;
    Quarvel::Save* save = SaveComponentSystem::GetCurrent(*self.SaveComponent);
    if (save == nullptr) return;
    try {
        if (Entity* scene = self.SaveComponent->Domain())
            if (auto* role = scene->GetComponent<RoleComponent>()) RoleComponentSystem::RefreshLastLoginTime(*role);
        const SaveSlotPaths& paths = SlotPaths(self, save->index);
        ReserveBuffers(self);
        // The whole file is encoded before the store is touched: an encoding error writes nothing.
        PackHelper::SerializeInto(*save, self.writeBuffer);
        if (self.writeBuffer.size() > SaveIOComponent::MaxSaveFileBytes)
            throw SaveFormatError("the save encodes to " + std::to_string(self.writeBuffer.size()) +
                                  " bytes, more than a save file may hold (" +
                                  std::to_string(SaveIOComponent::MaxSaveFileBytes) + ")");
        SaveIOComponentFiles::WriteSafely(paths, self.writeBuffer, self.lastGoodBytes);
        self.lastGoodBytes.swap(self.writeBuffer);
        RecordSuccess(paths.file);
    } catch (const SaveIOError& e) {
        RecordFailure(e.what(), e.kind == SaveIOError::Kind::IO ? "IO " + std::string(e.what()) : std::string(e.what()));
        throw;
    } catch (const std::exception& e) {
        RecordFailure(e.what(), e.what());
        throw;
    }
}

void SaveIOComponentSystem::SaveImmediate(SaveIOComponent& self) {
    if (!HasSaveTimer(self)) return Save(self);
    StopSaveTimer(self);
    try {
        Save(self);
    } catch (...) {
        // The autosave goes on: the next one may well succeed.
        StartSaveTimer(self);
        throw;
    }
    StartSaveTimer(self);
}

void SaveIOComponentSystem::SaveBeforeQuit(SaveIOComponent& self) noexcept {
    try {
        SaveImmediate(self);
    } catch (...) {
        // Logged by Save.
    }
}

namespace {
// A save that decodes can still not fit together; such a file counts as damaged.
void CheckFits(Quarvel::Save& save) {
    for (Entity* e : save.entities) {
        auto* db = dynamic_cast<DBComponent*>(e);
        if (db == nullptr) continue;
        std::string why = DBComponentSystem::CheckLoaded(*db);
        if (const auto& check = StartupServices::Instance().CheckLoadedSave; why.empty() && check) why = check(*db);
        if (!why.empty()) throw SaveFormatError("the save does not fit together: " + why);
    }
}
} // namespace

Ref<Quarvel::Save> SaveIOComponentSystem::Decode(std::span<const uint8_t> bytes, std::vector<int64_t>* ids) {
    // No writer leaves out every member; a file of zero bytes (a write the device never
    // completed) reads so, and loading it would start afresh over the player's backup.
    if (!bytes.empty() && SaveReader(bytes).ReadObjectHeader() == 0)
        throw SaveFormatError("the file holds an empty save (no members): not a save the game wrote");
    Ref<Quarvel::Save> save = PackHelper::Deserialize<Quarvel::Save>(bytes, nullptr, ids);
    if (!save) throw SaveFormatError("the file holds a null save");
    CheckFits(*save);
    return save;
}

Quarvel::Save* SaveIOComponentSystem::Load(SaveIOComponent& self, const std::string& filePath) {
    std::vector<uint8_t> bytes;
    try {
        SaveIOComponentFiles::Read(filePath, bytes, SaveIOComponent::MaxSaveFileBytes);
    } catch (const SaveIOError& e) {
        LogPrinter::Error(e.what());
        throw;
    }
    if (!self.SaveComponent) throw std::logic_error("no save component is linked to the save I/O component");
    std::vector<int64_t> ids;
    Ref<Quarvel::Save> save = Decode(bytes, &ids);
    // Saved under another index, it would never be written again.
    const int32_t slot = self.SaveComponent->currentIndex;
    if (save->index != slot) {
        LogPrinter::Warning("the save read from " + filePath + " carries the index " + std::to_string(save->index) +
                            "; it is the save of slot " + std::to_string(slot));
        save->index = slot;
    }
    // Before anything attaches: deserialize steps may already add children with new ids.
    if (IdGenerator* generator = IdGenerator::Instance())
        for (int64_t id : ids) generator->EnsureAbove(id);
    SaveComponentSystem::Load(*self.SaveComponent, *save);
    self.lastGoodBytes = std::move(bytes);
    ReserveBuffers(self);
    return save.get();
}

Quarvel::Save* SaveIOComponentSystem::LoadWithRecovery(SaveIOComponent& self, int32_t index) {
    const SaveSlotPaths paths = SlotPaths(self, index);
    std::vector<std::string> unreadable;
    auto attempt = [&](const std::string& file) -> Quarvel::Save* {
        if (!Platform::FileStore::Exists(file)) return nullptr;
        // Only the file's own faults count as unreadable; a fault of the game goes on up and
        // leaves the file where it is.
        try {
            return Load(self, file);
        } catch (const SaveFormatError& e) {
            LogPrinter::Error("save file " + file + " cannot be read: " + e.what());
        } catch (const SaveIOError& e) {
            if (e.kind == SaveIOError::Kind::AccessDenied) {
                // Not damaged: the player's progress is there, so nothing may replace it.
                LogPrinter::Error("the save file " + file +
                                  " may not be read (access denied): the game stops and leaves it as it is");
                throw;
            }
            LogPrinter::Error("save file " + file + " cannot be read: " + e.what());
        }
        unreadable.push_back(file);
        return nullptr;
    };
    Quarvel::Save* save = attempt(paths.file);
    if (save == nullptr) {
        save = attempt(paths.backup);
        if (save != nullptr) LogPrinter::Warning("save restored from its backup " + paths.backup);
    }
    // Kept for inspection, and so a later write cannot copy a damaged file over the good backup.
    for (const std::string& file : unreadable) {
        try {
            LogPrinter::Error("unreadable save file " + file + " kept as " + SaveIOComponentFiles::MoveAside(file));
        } catch (const std::exception& e) {
            LogPrinter::Error("unreadable save file " + file + " cannot be moved aside: " + e.what());
            // Never start fresh over a file that is still in the slot.
            if (save == nullptr) throw;
        }
    }
    if (save == nullptr && !unreadable.empty()) LogPrinter::Error("no readable save file: starting with a fresh save");
    return save;
}

Quarvel::Save* SaveIOComponentSystem::LoadOrCreate(SaveIOComponent& self) {
    if (!self.SaveComponent) throw std::logic_error("no save component is linked to the save I/O component");
    Quarvel::SaveComponent& saves = *self.SaveComponent;
    if (SaveComponentSystem::GetCurrent(saves) != nullptr)
        throw std::logic_error("save slot " + std::to_string(saves.currentIndex) + " is loaded already");
    if (Quarvel::Save* loaded = LoadWithRecovery(self, saves.currentIndex)) {
        SaveComponentSystem::AddMissingRootEntities(saves, *loaded);
        return loaded;
    }
    Quarvel::Save* save = SaveComponentSystem::CreateSave(saves, saves.currentIndex);
    SaveComponentSystem::AddMissingRootEntities(saves, *save);
    SaveImmediate(self);
    return save;
}

void SaveIOComponentSystem::SaveIOComponentAwakeSystem::Awake(SaveIOComponent& self) {
    SaveIOComponent::Instance = &self;
    SaveIOComponent::writtenThisRun = 0;
    SaveIOComponent::failedThisRun = 0;
    SaveIOComponent::saveFailure.clear();
    self.saveFolder = Platform::FileStore::DefaultSaveFolder();
}

void SaveIOComponentSystem::SaveIOComponentDestroySystem::Destroy(SaveIOComponent& self) {
    if (HasSaveTimer(self)) StopSaveTimer(self);
    self.SaveComponent = nullptr;
    if (SaveIOComponent::Instance == &self) SaveIOComponent::Instance = nullptr;
}

} // namespace Quarvel
