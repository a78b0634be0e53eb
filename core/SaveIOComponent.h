#pragma once
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/SaveComponent.h"
#include "core/Systems.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarvel {

// Writes and reads the save file; one instance, a component of the root scene.
class SaveIOComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SaveIOComponent)

public:
    inline static SaveIOComponent* Instance = nullptr;
    static constexpr std::string_view SaveFileNameFormat = "SaveFile{0}.data";

    // The file store's default save location, fetched on awake.
    std::string saveFolder;
    int64_t saveTimerId = 0;      // the running autosave timer; 0 or less: none
    int64_t saveInterval = 60000; // milliseconds between autosaves
    // The root scene's save component; linked by start-up. While it is null nothing is written.
    Ref<Quarvel::SaveComponent> SaveComponent;
};

class SaveIOComponentSystem {
public:
    static std::string GetSaveFileName(const SaveIOComponent& self, int32_t index);
    static std::string GetSaveFilePath(const SaveIOComponent& self, int32_t index);
    static bool FileExist(const SaveIOComponent& self, int32_t index);

    // Writes the current save over the slot's file (safely: the slot always holds a complete
    // file). Without a link or a current save it does nothing. An error is logged ("IO ..." for
    // the file store's I/O errors) and thrown on.
    static void Save(SaveIOComponent& self);
    // Writes now; a running autosave timer starts its period again, whether or not the write
    // succeeds.
    static void SaveImmediate(SaveIOComponent& self);
    // The save at quit: like SaveImmediate, but a failure (already logged) goes no further, so
    // the quit goes on.
    static void SaveBeforeQuit(SaveIOComponent& self) noexcept;

    // Reads the file, rebuilds the Save and attaches it to the linked save component. Ids handed
    // out afterwards stay above every saved one. I/O errors are logged and thrown; decoding
    // errors are thrown.
    static Quarvel::Save* Load(SaveIOComponent& self, const std::string& filePath);

    // The start of the game: the current slot's file is loaded, or, when it cannot be read, its
    // backup; unreadable files are moved aside (never deleted) and logged. With nothing readable
    // a fresh save is created and written at once. Either way the save ends up with the four
    // root entities.
    static Quarvel::Save* LoadOrCreate(SaveIOComponent& self);

    static void StartSaveTimer(SaveIOComponent& self);
    static void StopSaveTimer(SaveIOComponent& self);
    static bool HasSaveTimer(const SaveIOComponent& self) { return self.saveTimerId > 0; }

    class SaveIOComponentAwakeSystem final : public AwakeSystem<SaveIOComponent> {
    protected:
        void Awake(SaveIOComponent& self) override;
    };
    class SaveIOComponentDestroySystem final : public DestroySystem<SaveIOComponent> {
    protected:
        void Destroy(SaveIOComponent& self) override;
    };

private:
    // Loads the slot's file, then its backup; null when neither reads (the unreadable ones are
    // moved aside by then).
    static Quarvel::Save* LoadWithRecovery(SaveIOComponent& self, int32_t index);
};

} // namespace Quarvel
