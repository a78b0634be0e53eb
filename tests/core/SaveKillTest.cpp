// The save write killed at every step (each byte of the new file and of the backup, each rename),
// and a backup that cannot be written.
#include "core/PackHelper.h"
#include "core/Save.h"
#include "core/SaveIOComponent.h"
#include "core/SettingComponent.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;
namespace fs = std::filesystem;

namespace {

// The settings' language in a save file, or -1 when the file does not read.
int32_t LanguageOf(const std::vector<uint8_t>& file) {
    try {
        Ref<Save> save = PackHelper::Deserialize<Save>(file);
        for (Entity* e : save->entities)
            if (auto* setting = dynamic_cast<SettingComponent*>(e)) return setting->languageType;
    } catch (const SaveFormatError&) {
    }
    return -1;
}

class SaveKillTest : public SaveTest::SaveStartTest {
protected:
    SaveKillTest() : SaveStartTest(&SaveTest::RegisterSaveOnce) {}

    void SetLanguage(int32_t language) { RootComponent<SettingComponent>()->languageType = language; }
    int32_t Language() { return RootComponent<SettingComponent>()->languageType; }
    // The folder holding exactly these two files.
    void PutFiles(const Bytes& slot, const Bytes& backup) {
        fs::remove_all(dir);
        ASSERT_TRUE(FileStore::Write(path, slot));
        ASSERT_TRUE(FileStore::Write(path + ".bak", backup));
    }
};

} // namespace

TEST_F(SaveKillTest, AKillAnywhereInAWriteLeavesTheOldOrTheNewStateAndAReadableBackup) {
    // The old state: language 1 in the slot, the fresh save's 2 in its backup.
    StartGame();
    SetLanguage(1);
    SaveIOComponentSystem::SaveImmediate(*io);
    const Bytes oldSlot = FileBytes(path);
    const Bytes oldBackup = FileBytes(path + ".bak");
    ASSERT_EQ(LanguageOf(oldSlot), 1);
    ASSERT_EQ(LanguageOf(oldBackup), 2);

    // How many steps one write of the new state takes.
    SetLanguage(3);
    const uint64_t before = FileStore::Steps();
    SaveIOComponentSystem::Save(*io);
    const uint64_t steps = FileStore::Steps() - before;
    ASSERT_EQ(steps, FileBytes(path).size() + oldSlot.size() + 2); // the new file, the backup, two renames

    for (uint64_t kill = 0; kill <= steps; ++kill) {
        SCOPED_TRACE("killed after " + std::to_string(kill) + " of " + std::to_string(steps) + " steps");
        Reboot(false);
        PutFiles(oldSlot, oldBackup);
        StartGame();
        ASSERT_EQ(Language(), 1);
        SetLanguage(3);
        FileStore::KillAfter(kill);
        try {
            Platform::LogCapture dying; // the killed write's error, which nobody reads
            SaveIOComponentSystem::Save(*io);
        } catch (const SaveIOError&) {
        }
        EXPECT_EQ(FileStore::Killed(), kill < steps);
        FileStore::ClearFaults();

        Reboot(false);
        Platform::LogCapture log;
        StartGame();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a file was found damaged";
        const int32_t now = Language();
        const int32_t backup = LanguageOf(FileBytes(path + ".bak"));
        if (now == 3) EXPECT_EQ(backup, 1) << "the new state, so the backup holds the old one";
        else EXPECT_TRUE(now == 1 && (backup == 1 || backup == 2)) << "state " << now << ", backup " << backup;
        // And the start after it writes as usual.
        SetLanguage(4);
        SaveIOComponentSystem::Save(*io);
        EXPECT_EQ(LanguageOf(FileBytes(path)), 4);
        EXPECT_EQ(LanguageOf(FileBytes(path + ".bak")), now);
    }
}

TEST_F(SaveKillTest, ABackupThatCannotBeWrittenIsLoggedAndTheSaveGoesOn) {
    struct Case {
        const char* name;
        std::string blocked; // where a folder stands in the backup's way
    };
    for (const Case& c : {Case{"a folder in place of the backup", ".bak"},
                          Case{"a folder in place of the backup's temporary file", ".bak.tmp"}}) {
        SCOPED_TRACE(c.name);
        Reboot(false);
        fs::remove_all(dir);
        StartGame();
        SetLanguage(5);
        SaveIOComponentSystem::Save(*io); // the slot now holds a file known good
        fs::remove(path + ".bak");
        fs::create_directories(path + c.blocked);
        for (int32_t language : {6, 7}) {
            Platform::LogCapture log;
            SetLanguage(language);
            EXPECT_NO_THROW(SaveIOComponentSystem::SaveImmediate(*io));
            EXPECT_EQ(log.Count(LogLevel::Error, "cannot be written (the save goes on)"), 1);
            EXPECT_EQ(LanguageOf(FileBytes(path)), language);
        }
        EXPECT_FALSE(FileStore::Exists(path + ".tmp"));
        fs::remove_all(path + c.blocked);
    }
}

TEST_F(SaveKillTest, TheBackupIsNeverCopiedFromASlotThatNoLongerHoldsWhatWasWritten) {
    StartGame();
    SetLanguage(1);
    SaveIOComponentSystem::Save(*io);
    const Bytes goodBackup = FileBytes(path + ".bak");
    // The slot's file is damaged on the device while the game runs.
    Bytes torn = FileBytes(path);
    torn.resize(torn.size() / 2);
    ASSERT_TRUE(FileStore::Write(path, torn));

    Platform::LogCapture log;
    SetLanguage(2);
    SaveIOComponentSystem::Save(*io);
    EXPECT_EQ(log.Count(LogLevel::Warning, "its backup is kept as it is"), 1);
    EXPECT_EQ(FileBytes(path + ".bak"), goodBackup);
    EXPECT_EQ(LanguageOf(FileBytes(path)), 2);
}
