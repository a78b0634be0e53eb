#pragma once
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponentFiles.h"
#include "core/Systems.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    // No real player's save comes near this; a larger file is refused before it is read, and a
    // larger encoding is never written.
    static constexpr size_t MaxSaveFileBytes = 4u << 20;

    // The files of the slot last written or read, and its index (0: none yet).
    SaveSlotPaths slotPaths;
    int32_t slotPathsIndex = 0;
    // The save file as last loaded (and found to fit together) or written and read back; the
    // backup is refreshed only from these bytes, and only while the slot still holds them.
    // Empty when nothing is known good.
    std::vector<uint8_t> lastGoodBytes;
    // The encoding of the save being written; kept, so an autosave allocates nothing.
    std::vector<uint8_t> writeBuffer;

    // Writes of the current run that reached the disk, and those that failed.
    inline static int writtenThisRun = 0;
    inline static int failedThisRun = 0;
    // Why the latest save failed; empty while saving works. Grows `saveFailureSerial` whenever it
    // turns to another reason, so that a front end tells the player of each failure once.
    inline static std::string saveFailure;
    inline static int saveFailureSerial = 0;
};

class SaveIOComponentSystem {
public:
    static std::string GetSaveFileName(const SaveIOComponent& self, int32_t index);
    static std::string GetSaveFilePath(const SaveIOComponent& self, int32_t index);
    static bool FileExist(const SaveIOComponent& self, int32_t index);

    // Writes the current save over the slot's file (safely: the slot and its backup always hold
    // a complete file; the previous file becomes the backup). Without a link or a current save it
    // does nothing. An error is logged ("IO ..." for the file store's I/O errors) and thrown on;
    // a backup that cannot be written is only logged.
    static void Save(SaveIOComponent& self);
    // Writes now; a running autosave timer starts its period again, whether or not the write
    // succeeds.
    static void SaveImmediate(SaveIOComponent& self);
    // The save at quit: like SaveImmediate, but a failure (already logged) goes no further, so
    // the quit goes on.
    static void SaveBeforeQuit(SaveIOComponent& self) noexcept;
    // What the player is told while saves fail ("the game cannot save: ..."); empty while they work.
    static std::string FailureNotice();

    // Reads the file of the current slot (or its backup), rebuilds the Save, checks that it fits
    // together and attaches it to the linked save component. The save takes the slot it was read
    // for, whatever index it carries. Ids handed out afterwards never repeat a saved one. I/O
    // errors are logged and thrown; decoding errors and a save that does not fit together
    // (SaveFormatError) are thrown.
    static Quarvel::Save* Load(SaveIOComponent& self, const std::string& filePath);
    // The save the bytes of a file hold, checked as Load checks it: a null or empty save, or one
    // that does not fit together, throws SaveFormatError, as do decoding errors. `ids` (when given) receives
    // every entity id read. Attached to nothing; savedump uses it to say why a file is refused.
    static Ref<Quarvel::Save> Decode(std::span<const uint8_t> bytes, std::vector<int64_t>* ids = nullptr);

    // The start of the game: the current slot's file is loaded, or, when it cannot be read or
    // does not fit together, its backup; such files are moved aside (never deleted) and logged.
    // With nothing readable a fresh save is created and written at once. Either way the save
    // ends up with the four root entities. A file the player may not read stops the start
    // (SaveIOError, AccessDenied) with nothing moved or written.
    static Quarvel::Save* LoadOrCreate(SaveIOComponent& self);
    // The slot's files, named once.
    static const SaveSlotPaths& SlotPaths(SaveIOComponent& self, int32_t index);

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
