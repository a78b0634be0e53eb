// Save files that read but are wrong: a damaged tag, a file that does not fit together, another
// slot's index, ids that new ones could repeat, a size no player reaches, a file the player may
// not read.
#include "core/DBComponent.h"
#include "core/DBHelper.h"
#include "core/EntitySceneFactory.h"
#include "core/IdGenerator.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "core/SaveIOComponent.h"
#include "core/SettingComponent.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;
namespace fs = std::filesystem;

namespace Quarvel {
// Two saved feature components of one layout, so a damaged tag turns one into the other.
class SaveDamageFeature final : public Entity {
    KIV_ENTITY(SaveDamageFeature)
public:
    int32_t level = 0;
    KIV_SAVED(60011, &SaveDamageFeature::componentsDB, &SaveDamageFeature::level, &SaveDamageFeature::childrenDB,
              &SaveDamageFeature::Id)
};
class SaveDamageOther final : public Entity {
    KIV_ENTITY(SaveDamageOther)
public:
    int32_t count = 0;
    KIV_SAVED(60012, &SaveDamageOther::componentsDB, &SaveDamageOther::count, &SaveDamageOther::childrenDB,
              &SaveDamageOther::Id)
};
// A saved class that can be made as large as a test needs.
class SaveDamageNote final : public Entity {
    KIV_ENTITY(SaveDamageNote)
public:
    std::string text;
    KIV_SAVED(60013, &SaveDamageNote::componentsDB, &SaveDamageNote::text, &SaveDamageNote::childrenDB,
              &SaveDamageNote::Id)
};
} // namespace Quarvel

namespace {

void RegisterForTest(TypeRegistry& r) {
    SaveTest::RegisterSaveOnce(r);
    r.Entity<SaveDamageFeature>();
    r.Entity<SaveDamageOther>();
    r.Entity<SaveDamageNote>();
    RegisterSaveClasses<SaveDamageFeature, SaveDamageOther, SaveDamageNote>();
}

constexpr int64_t FeatureScene = 5;

class SaveDamageTest : public SaveTest::SaveStartTest {
protected:
    SaveDamageTest() : SaveStartTest(&RegisterForTest) {}

    Platform::FakeClockScope fakeClock{SaveTest::T0}; // ids of one second

    // The scene that owns the saved feature, made as a later subsystem would.
    Ref<EntityScene> FeatureSceneOf() {
        return EntitySceneFactory::CreateScene(static_cast<int>(FeatureScene), SceneType::Client, "Features", &RootScene());
    }
    // The feature of the scene: true when it was the saved one.
    bool TakeFeature(Ref<EntityScene>& scene) {
        scene = FeatureSceneOf();
        return DBHelper::QueryOrCreate<SaveDamageFeature>(*scene);
    }
    // A started game whose feature has level 7, quit with its save.
    void SavedGameWithFeature() {
        StartGame();
        Ref<EntityScene> scene;
        TakeFeature(scene);
        scene->GetComponent<SaveDamageFeature>()->level = 7;
        Reboot(true);
    }
    Bytes Replaced(Bytes bytes, const Bytes& from, const Bytes& to) {
        auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(at, bytes.end());
        if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
        return bytes;
    }
};

} // namespace

TEST_F(SaveDamageTest, AnEntryOfTheWrongClassIsDroppedAndItsNewComponentIsKept) {
    SavedGameWithFeature();
    // The feature's tag 60011 (FA 6B EA) damaged into 60012.
    ASSERT_TRUE(FileStore::Write(path, Replaced(FileBytes(path), {0xFA, 0x6B, 0xEA}, {0xFA, 0x6C, 0xEA})));
    {
        Platform::LogCapture log;
        StartGame();
        EXPECT_EQ(log.Count(LogLevel::Error, "damaged save entry"), 1);
        Ref<EntityScene> scene;
        EXPECT_FALSE(TakeFeature(scene)); // made anew...
        scene->GetComponent<SaveDamageFeature>()->level = 8;
    }
    // ...and kept from then on.
    for (int restart = 0; restart < 3; ++restart) {
        Reboot(true);
        Platform::LogCapture log;
        StartGame();
        Ref<EntityScene> scene;
        EXPECT_TRUE(TakeFeature(scene)) << "restart " << restart;
        EXPECT_EQ(scene->GetComponent<SaveDamageFeature>()->level, 8);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SaveDamageTest, AFileThatDoesNotFitTogetherIsKeptAsideAndTheBackupLoads) {
    struct Case {
        const char* name;
        std::function<void(DBCollection&, SaveDamageFeature&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a collection that names no class",
         [](DBCollection& c, SaveDamageFeature&) { c.typeName = "Quarvel.NoSuchFeature"; }, "no saved class"},
        {"an entry whose Id is not its key", [](DBCollection&, SaveDamageFeature& f) { f.Id = 99; }, "has the Id 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        SavedGameWithFeature();
        StartGame();
        Ref<EntityScene> scene;
        ASSERT_TRUE(TakeFeature(scene));
        auto* feature = scene->GetComponent<SaveDamageFeature>();
        DBCollection* collection = DBComponentSystem::GetCollection<SaveDamageFeature>(*DBComponent::Instance);
        // The good file becomes the backup; the damaged one goes into the slot.
        const Bytes good = FileBytes(path);
        const std::string name = collection->typeName;
        const int64_t id = feature->Id;
        c.damage(*collection, *feature);
        const Bytes damaged = PackHelper::Serialize(*SaveComponentSystem::GetCurrent(*saves));
        collection->typeName = name;
        feature->Id = id;
        Reboot(false);
        ASSERT_TRUE(FileStore::Write(path, damaged));
        ASSERT_TRUE(FileStore::Write(path + ".bak", good));

        Platform::LogCapture log;
        StartGame();
        EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "restored from its backup"), 1);
        ASSERT_TRUE(TakeFeature(scene));
        EXPECT_EQ(scene->GetComponent<SaveDamageFeature>()->level, 7);
        // The damaged file is kept, and never becomes the backup.
        bool kept = false;
        for (const std::string& file : Names()) kept = kept || file.starts_with("SaveFile1.data.unreadable-");
        EXPECT_TRUE(kept);
        SaveIOComponentSystem::Save(*io);
        SaveIOComponentSystem::Save(*io);
        EXPECT_NE(FileBytes(path + ".bak"), damaged);
        EXPECT_TRUE(PackHelper::Deserialize<Save>(FileBytes(path + ".bak")));
        Reboot(false);
    }
}

TEST_F(SaveDamageTest, ASaveCarryingAnotherIndexIsTheSaveOfItsSlotAndIsWrittenOn) {
    // A save of index 7 with no entities, in the file of slot 1.
    TestSupport::ByteBuilder file;
    file.Raw({5}).Null().I32(7).Null().I64(4).I32(0);
    ASSERT_TRUE(FileStore::Write(path, file.bytes));
    Platform::LogCapture log;
    StartGame();
    EXPECT_EQ(log.Count(LogLevel::Warning, "carries the index 7"), 1);
    Save* save = SaveComponentSystem::GetCurrent(*saves);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Index(), 1);
    RootComponent<SettingComponent>()->languageType = 33;
    SaveIOComponentSystem::Save(*io);
    Reboot(false);
    StartGame();
    EXPECT_EQ(RootComponent<SettingComponent>()->languageType, 33);
}

TEST_F(SaveDamageTest, NewIdsNeverRepeatASavedOneWhateverTheLargestSavedIdIs) {
    IdGenerator& ids = *IdGenerator::Instance();
    const uint32_t now = ids.lastIdTime;
    // The save's own Id is the largest, but of another process; the settings hold one of ours
    // five counts ahead in the current second.
    const int64_t ours = IdStruct(now, 1, static_cast<uint16_t>(ids.value + 5)).ToLong();
    const int64_t largest = IdStruct(now, 2, 0).ToLong();
    TestSupport::ByteBuilder file;
    file.Raw({5}).Null().I32(1).Null().I64(largest).I32(1);
    file.Tag(9007, 7).Null().Bool(true).Null().I64(ours).Bool(true).Bool(true).I32(2);
    ASSERT_TRUE(FileStore::Write(path, file.bytes));
    StartGame();
    ASSERT_EQ(RootComponent<SettingComponent>()->Id, ours);
    for (int i = 0; i < 20; ++i) {
        const int64_t id = ids.GenerateId();
        ASSERT_NE(id, ours) << "new id " << i << " repeats a saved one";
        ASSERT_NE(id, largest);
    }
}

TEST_F(SaveDamageTest, AFileFarBeyondAnyPlayersSizeIsRefusedUnreadAndTheBackupLoads) {
    StartGame();
    RootComponent<SettingComponent>()->languageType = 21;
    SaveIOComponentSystem::Save(*io);
    SaveIOComponentSystem::Save(*io); // the backup holds language 21 too
    Reboot(false);
    // Ten megabytes of two-byte records: a save of index 1 holding five million empty saves.
    TestSupport::ByteBuilder file;
    file.Raw({5}).Null().I32(1).Null().I64(4).I32(5'000'000);
    file.bytes.reserve(file.bytes.size() + 10'000'000);
    for (int i = 0; i < 5'000'000; ++i) file.Raw({1, 0});
    ASSERT_TRUE(FileStore::Write(path, file.bytes));

    Platform::LogCapture log;
    StartGame();
    EXPECT_GE(log.Count(LogLevel::Error, "more than the"), 1);
    EXPECT_EQ(RootComponent<SettingComponent>()->languageType, 21);
    EXPECT_FALSE(FileStore::Exists(path));
}

TEST_F(SaveDamageTest, AFileThePlayerMayNotReadStopsTheStartAndStaysWhereItIs) {
    StartGame();
    SaveIOComponentSystem::Save(*io);
    Reboot(false);
    const std::vector<std::string> before = Names();
    const Bytes slot = FileBytes(path);

    FileStore::DenyAccess(true);
    Platform::LogCapture log;
    io = SaveTest::SaveIOOf(RootScene());
    saves = RootScene().AddComponent<SaveComponent>();
    io->SaveComponent = Ref<SaveComponent>(saves);
    try {
        SaveIOComponentSystem::LoadOrCreate(*io);
        ADD_FAILURE() << "the start should stop";
    } catch (const SaveIOError& e) {
        EXPECT_EQ(e.kind, SaveIOError::Kind::AccessDenied);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "the save file " + path + " may not be read"), 1);
    EXPECT_EQ(SaveComponentSystem::GetCurrent(*saves), nullptr); // no fresh save to write at quit
    SaveIOComponentSystem::SaveBeforeQuit(*io);
    FileStore::DenyAccess(false);
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(FileBytes(path), slot);
}

TEST_F(SaveDamageTest, ASaveTooLargeToBeReadAgainIsNeverWritten) {
    StartGame();
    const Bytes before = FileBytes(path);
    Ref<EntityScene> scene = FeatureSceneOf();
    ASSERT_FALSE(DBHelper::QueryOrCreate<SaveDamageNote>(*scene));
    scene->GetComponent<SaveDamageNote>()->text.assign(SaveIOComponent::MaxSaveFileBytes, 'n');
    Platform::LogCapture log;
    EXPECT_THROW(SaveIOComponentSystem::Save(*io), SaveFormatError);
    EXPECT_EQ(log.Count(LogLevel::Error, "more than a save file may hold"), 1);
    EXPECT_EQ(FileBytes(path), before);
    scene->GetComponent<SaveDamageNote>()->text = "short";
    SaveIOComponentSystem::Save(*io);
    Reboot(false);
    StartGame();
    scene = FeatureSceneOf();
    EXPECT_TRUE(DBHelper::QueryOrCreate<SaveDamageNote>(*scene));
    EXPECT_EQ(scene->GetComponent<SaveDamageNote>()->text, "short");
}

// A file of zero bytes (a write the device never completed) reads as a save of no members: it
// holds nothing of the player, and loading it would start afresh and later copy it over the
// good backup.
TEST_F(SaveDamageTest, AFileOfZeroBytesIsNoSaveAndTheBackupLoadsUntouched) {
    StartGame();
    RootComponent<SettingComponent>()->languageType = 21;
    SaveIOComponentSystem::Save(*io);
    SaveIOComponentSystem::Save(*io); // the backup holds language 21 too
    Reboot(false);
    const std::string backup = SaveIOComponentFiles::BackupPath(path);
    const Bytes kept = FileBytes(backup);
    ASSERT_TRUE(FileStore::Write(path, Bytes(4096, 0)));

    Platform::LogCapture log;
    StartGame();
    EXPECT_EQ(log.Count(LogLevel::Error, "the file holds an empty save"), 1);
    EXPECT_EQ(RootComponent<SettingComponent>()->languageType, 21);
    EXPECT_FALSE(FileStore::Exists(path)) << "moved aside";
    SaveIOComponentSystem::Save(*io);
    EXPECT_EQ(FileBytes(backup), kept);
}
