#include "core/SaveIOComponent.h"

#include "core/IdGenerator.h"
#include "core/LogPrinter.h"
#include "core/PackHelper.h"
#include "core/RoleComponent.h"
#include "core/SaveIOComponentFiles.h"
#include "core/StringFormat.h"
#include "platform/FileStore.h"

#include <filesystem>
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

void SaveIOComponentSystem::Save(SaveIOComponent& self) {
    if (!self.SaveComponent) return;
    Quarvel::Save* save = SaveComponentSystem::GetCurrent(*self.SaveComponent);
    if (save == nullptr) return;
    try {
        if (Entity* scene = self.SaveComponent->Domain())
            if (auto* role = scene->GetComponent<RoleComponent>()) RoleComponentSystem::RefreshLastLoginTime(*role);
        std::string path = GetSaveFilePath(self, save->index);
        // The whole file is encoded before the store is touched: an encoding error writes nothing.
        std::vector<uint8_t> bytes = PackHelper::Serialize(*save);
        SaveIOComponentFiles::WriteSafely(path, bytes);
    } catch (const SaveIOError& e) {
        LogPrinter::Error(e.kind == SaveIOError::Kind::IO ? "IO " + std::string(e.what()) : std::string(e.what()));
        throw;
    } catch (const std::exception& e) {
        LogPrinter::Error(e.what());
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

Quarvel::Save* SaveIOComponentSystem::Load(SaveIOComponent& self, const std::string& filePath) {
    std::vector<uint8_t> bytes;
    try {
        bytes = SaveIOComponentFiles::Read(filePath);
    } catch (const SaveIOError& e) {
        LogPrinter::Error(e.what());
        throw;
    }
    int64_t largestId = 0;
    Ref<Quarvel::Save> save = PackHelper::Deserialize<Quarvel::Save>(bytes, &largestId);
    if (!save) throw SaveFormatError("the file holds a null save");
    if (!self.SaveComponent) throw std::logic_error("no save component is linked to the save I/O component");
    // Before anything attaches: deserialize steps may already add children with new ids.
    if (IdGenerator* ids = IdGenerator::Instance()) ids->EnsureAbove(largestId);
    SaveComponentSystem::Load(*self.SaveComponent, *save);
    return save.get();
}

Quarvel::Save* SaveIOComponentSystem::LoadWithRecovery(SaveIOComponent& self, int32_t index) {
    const std::string path = GetSaveFilePath(self, index);
    const std::string backup = SaveIOComponentFiles::BackupPath(path);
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
            LogPrinter::Error("save file " + file + " cannot be read: " + e.what());
        }
        unreadable.push_back(file);
        return nullptr;
    };
    Quarvel::Save* save = attempt(path);
    if (save == nullptr) {
        save = attempt(backup);
        if (save != nullptr) LogPrinter::Warning("save restored from its backup " + backup);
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
    self.saveFolder = Platform::FileStore::DefaultSaveFolder();
}

void SaveIOComponentSystem::SaveIOComponentDestroySystem::Destroy(SaveIOComponent& self) {
    if (HasSaveTimer(self)) StopSaveTimer(self);
    self.SaveComponent = nullptr;
    if (SaveIOComponent::Instance == &self) SaveIOComponent::Instance = nullptr;
}

} // namespace Quarvel
