// The save database and the save file on disk: fresh start, restore, the safe write, recovery.
#include "core/DBComponent.h"
#include "core/DBHelper.h"
#include "core/EntitySceneFactory.h"
#include "core/IdGenerator.h"
#include "core/PackHelper.h"
#include "core/RegisterSave.h"
#include "core/Save.h"
#include "core/RoleComponent.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SaveIOComponentFiles.h"
#include "core/SettingComponent.h"
#include "core/TimeCycleComponent.h"
#include "core/TimeInfo.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;
namespace fs = std::filesystem;

namespace Quarvel {
// A saved feature component, as a later subsystem declares one.
class SaveTestFeature final : public Entity {
    KIV_ENTITY(SaveTestFeature)
public:
    int32_t level = 0;
    // The list order is the order of the members in the file. Moving one would make saves already
    // written read into the wrong fields, and a new one belongs at the end, since a shorter record
    // fills the members it lacks with zero.
    KIV_SAVED(60001, &SaveTestFeature::componentsDB, &SaveTestFeature::level, &SaveTestFeature::childrenDB,
              &SaveTestFeature::Id)
};
// With no KIV_SAVED list this type has no tag to be written under, which is what the failing write
// test relies on.
class SaveTestUntagged final : public Entity {
    KIV_ENTITY(SaveTestUntagged)
};
} // namespace Quarvel

namespace {
using SaveTest::SaveIOOf;

using Bytes = std::vector<uint8_t>;

// Both types are registered as entities, so scenes can hold them, but only SaveTestFeature gets a
// formatter here. Leaving SaveTestUntagged without one is what makes a save that contains it
// throw.
void RegisterForTest(TypeRegistry& r) {
    SaveTest::RegisterSaveOnce(r);
    r.Entity<SaveTestFeature>();
    r.Entity<SaveTestUntagged>();
    EntityFormatter::Register<SaveTestFeature>();
}

// StartGame loads the slot or creates a fresh save, and io and saves then point into the running
// game. A test changes components, saves or restarts, and checks either the bytes on disk or the
// components rebuilt from them. Component pointers taken before Restart belong to the run that
// ended, so tests fetch them again through Root or saves.
class SaveIOTest : public SaveTest::SaveStartTest {
protected:
    SaveIOTest() : SaveStartTest(&RegisterForTest) {}

    // Quit (which saves) and start again on the same folder; without the save at quit it is a
    // crash: nothing more reaches the disk.
    void Restart(bool saveAtQuit = true) {
        Reboot(saveAtQuit);
        StartGame();
    }
    // The zone is also the key under which the database finds a scene's features: a scene made
    // again with zone 5 gets the component stored for 5.
    Ref<EntityScene> NewScene(int zone) {
        return EntitySceneFactory::CreateScene(zone, SceneType::Client, "Scene" + std::to_string(zone), &RootScene());
    }
    template <class T>
    T* Root() {
        return RootComponent<T>();
    }
};
} // namespace

TEST_F(SaveIOTest, FreshStartCreatesSlotOneAndWritesIt) {
    StartGame();
    EXPECT_EQ(SaveIOComponentSystem::GetSaveFileName(*io, 1), "SaveFile1.data");
    EXPECT_EQ(SaveIOComponentSystem::GetSaveFilePath(*io, 1), path);
    ASSERT_TRUE(SaveIOComponentSystem::FileExist(*io, 1));
    Save* save = SaveComponentSystem::GetCurrent(*saves);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->index, 1);
    std::vector<const EntityType*> types;
    for (Entity* e : save->entities) types.push_back(&e->GetEntityType());
    EXPECT_EQ(types, (std::vector<const EntityType*>{&DBComponent::StaticType(), &RoleComponent::StaticType(),
                                                    &TimeCycleComponent::StaticType(), &SettingComponent::StaticType()}));
    // The save holds the very objects the root scene uses, not copies, so a change made to a root
    // component goes into the next write with no copying step.
    for (Entity* e : save->entities) EXPECT_EQ(RootScene().GetComponent(e->GetEntityType()), e);
    EXPECT_EQ(DBComponent::Instance, Root<DBComponent>());
    EXPECT_NEAR(static_cast<double>(Root<RoleComponent>()->lastLoginTime),
                static_cast<double>(TimeHelper::ClientNowSeconds()), 2.0);
    // The file is the serialized save and nothing more, and start has written its final state: a
    // change after that write would make the bytes differ.
    EXPECT_EQ(FileBytes(path), PackHelper::Serialize(*save));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveFile1.data"}));
}

TEST_F(SaveIOTest, SecondStartRestoresTheRootEntitiesAndTheDatabase) {
    StartGame();
    Root<SettingComponent>()->musicOn = false;
    Root<SettingComponent>()->languageType = 5;
    Ref<EntityScene> scene = NewScene(5);
    // False means nothing was stored for the scene and a component was created; true, after the
    // restart, means a stored one was attached.
    EXPECT_FALSE(DBHelper::QueryOrCreate<SaveTestFeature>(*scene));
    scene->GetComponent<SaveTestFeature>()->level = 7;
    Ref<EntityScene> other = NewScene(6);
    EXPECT_FALSE(DBHelper::QueryOrCreate<SaveTestFeature>(*other));
    int64_t saveId = SaveComponentSystem::GetCurrent(*saves)->Id;

    Restart();
    Save* save = SaveComponentSystem::GetCurrent(*saves);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Id, saveId);
    // Still four: the loaded root entities are used as they are, and no second set is added beside
    // them.
    EXPECT_EQ(save->entities.Count(), 4u);
    EXPECT_FALSE(Root<SettingComponent>()->musicOn);
    EXPECT_EQ(Root<SettingComponent>()->languageType, 5); // restored, the awake system did not run
    EXPECT_FALSE(Root<SettingComponent>()->IsDisposed());
    ASSERT_NE(Root<DBComponent>(), nullptr);
    EXPECT_EQ(DBComponent::Instance, Root<DBComponent>());
    DBCollection* features = DBComponentSystem::GetCollection<SaveTestFeature>(*DBComponent::Instance);
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->typeName, "Quarvel.SaveTestFeature");
    EXPECT_EQ(features->childDict.Count(), 2u);

    Ref<EntityScene> again = NewScene(5);
    SaveTestFeature* saved = DBComponentSystem::Query<SaveTestFeature>(*DBComponent::Instance, 5);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(DBHelper::QueryOrCreate<SaveTestFeature>(*again));
    EXPECT_EQ(again->GetComponent<SaveTestFeature>(), saved); // the saved object itself
    EXPECT_EQ(saved->level, 7);
    EXPECT_FALSE(saved->IsDisposed());
}

TEST_F(SaveIOTest, AFaultOfTheGameNeverMovesTheFileAside) {
    StartGame();
    Bytes before = FileBytes(path);
    // The error type matters: std::logic_error marks a wrong call, not a bad file, so recovery
    // must not treat it as damage and rename a good save.
    EXPECT_THROW(SaveIOComponentSystem::LoadOrCreate(*io), std::logic_error); // the slot is loaded
    EXPECT_THROW(SaveIOComponentSystem::Load(*io, path), std::logic_error);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveFile1.data"}));
    EXPECT_EQ(FileBytes(path), before);
}

// Two pieces are missing in turn: io has no SaveComponent linked, then the linked one has no
// current save. Both calls return without throwing, and not even the folder is created.
TEST_F(SaveIOTest, WithoutLinkOrCurrentSaveNothingIsWritten) {
    io = SaveIOOf(RootScene());
    SaveIOComponentSystem::Save(*io);
    saves = RootScene().AddComponent<SaveComponent>();
    io->SaveComponent = Ref<SaveComponent>(saves);
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(SaveIOTest, UntaggedEntityFailsEveryWriteAndTheOldFileStays) {
    StartGame();
    Bytes before = FileBytes(path);
    Ref<EntityScene> scene = NewScene(5);
    // Puts the component into the database, so that serializing the save reaches a type it cannot
    // write.
    DBComponentSystem::Save(*DBComponent::Instance, scene->AddComponent<SaveTestUntagged>());
    Root<SettingComponent>()->musicOn = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A new capture per attempt, so each count covers that attempt alone: 1, then 0.
        Platform::LogCapture log;
        EXPECT_THROW(SaveIOComponentSystem::SaveImmediate(*io), SaveFormatError);
        // The same failure again is not logged again.
        EXPECT_EQ(log.Count(LogLevel::Error, "Quarvel.SaveTestUntagged"), attempt == 0 ? 1 : 0);
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(Names(), (std::vector<std::string>{"SaveFile1.data"}));
    }
}

TEST_F(SaveIOTest, FailedWriteKeepsTheOldFile) {
    StartGame();
    SaveIOComponentSystem::SaveImmediate(*io);
    Bytes before = FileBytes(path);
    Root<SettingComponent>()->musicOn = false;
    {
        Platform::LogCapture log;
        FileStore::FailNextWrite();
        EXPECT_THROW(SaveIOComponentSystem::SaveImmediate(*io), SaveIOError);
        EXPECT_EQ(log.Count(LogLevel::Error, "IO "), 1);
        EXPECT_EQ(FileBytes(path), before);
    }
    {
        Platform::LogCapture log;
        FileStore::DenyAccess(true);
        EXPECT_THROW(SaveIOComponentSystem::Save(*io), SaveIOError);
        FileStore::DenyAccess(false);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines()[0].text.rfind("access denied", 0), 0u); // no "IO " for a denial
        EXPECT_EQ(FileBytes(path), before);
    }
    SaveIOComponentSystem::Save(*io); // the next one goes through
    EXPECT_NE(FileBytes(path), before);
    // The backup holds the last bytes that reached the slot, not those of the two failed attempts.
    EXPECT_EQ(FileBytes(path + ".bak"), before);
}

TEST_F(SaveIOTest, TruncatedFileRecoversFromTheBackup) {
    StartGame();
    Root<SettingComponent>()->musicOn = false;
    SaveIOComponentSystem::SaveImmediate(*io);
    Bytes good = FileBytes(path);
    Root<SettingComponent>()->vibrationOn = false;
    {
        // A torn write that the store reports as done is caught before it replaces anything.
        Platform::LogCapture log;
        // Only 20 bytes land while the store reports success, so the loss shows only when the file
        // is read back and compared. That has to happen before the slot is replaced.
        FileStore::TruncateNextWrite(20);
        EXPECT_THROW(SaveIOComponentSystem::SaveImmediate(*io), SaveIOError);
        EXPECT_EQ(log.Count(LogLevel::Error, "does not hold what was written"), 1);
        EXPECT_EQ(FileBytes(path), good);
        EXPECT_FALSE(FileStore::Exists(path + ".tmp"));
    }
    SaveIOComponentSystem::SaveImmediate(*io); // the backup holds music off, vibration on
    // Then the file is damaged on the device.
    Bytes torn = FileBytes(path);
    torn.resize(20);
    ASSERT_TRUE(FileStore::Write(path, torn));

    Platform::LogCapture log;
    // A save at quit would overwrite the damaged slot and leave nothing to recover.
    Restart(false);
    // Music off rules out a fresh save and vibration on rules out the last write, so together they
    // point to the backup.
    EXPECT_FALSE(Root<SettingComponent>()->musicOn);
    EXPECT_TRUE(Root<SettingComponent>()->vibrationOn); // from before the torn write
    EXPECT_GE(log.Count(LogLevel::Error, "cannot be read"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "backup"), 1);
    std::vector<std::string> names = Names();
    // Loading from the backup does not refill the slot: until the next save there is only the
    // backup and the file moved aside.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "SaveFile1.data.bak");
    EXPECT_EQ(names[1].rfind("SaveFile1.data.unreadable-", 0), 0u);
    EXPECT_EQ(FileBytes((dir / names[1]).string()), torn);

    // The next write puts a complete file back in the slot and leaves the good backup alone.
    Bytes backup = FileBytes(path + ".bak");
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_EQ(FileBytes(path + ".bak"), backup);
    EXPECT_TRUE(PackHelper::Deserialize<Save>(FileBytes(path)));
}

TEST_F(SaveIOTest, FileAndBackupDamagedAreKeptAsideAndTheGameStartsFresh) {
    // The leading 5 promises five members, but three bytes cannot hold them. The backup fails
    // another way, on an unknown tag, so both causes of failure are covered.
    Bytes garbage{5, 1, 2, 3};
    Bytes unknownTag{5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
                     1, 0, 0, 0, 0xFA, 0x0F, 0x27}; // tag 9999
    ASSERT_TRUE(FileStore::Write(path, garbage));
    ASSERT_TRUE(FileStore::Write(path + ".bak", unknownTag));

    Platform::LogCapture log;
    StartGame();
    EXPECT_EQ(log.Count(LogLevel::Error, "starting with a fresh save"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "kept as"), 2);
    EXPECT_NE(log.Count(LogLevel::Error, "unknown tag 9999"), 0);
    EXPECT_EQ(SaveComponentSystem::GetCurrent(*saves)->entities.Count(), 4u);
    EXPECT_EQ(Root<SettingComponent>()->languageType, 2); // a new one

    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    // Start has already written the fresh save into the slot. It has no backup, since both old
    // files were moved away.
    EXPECT_EQ(names[0], "SaveFile1.data");
    EXPECT_EQ(names[1].rfind("SaveFile1.data.bak.unreadable-", 0), 0u);
    EXPECT_EQ(names[2].rfind("SaveFile1.data.unreadable-", 0), 0u);
    EXPECT_EQ(FileBytes((dir / names[1]).string()), unknownTag);
    EXPECT_EQ(FileBytes((dir / names[2]).string()), garbage);
    EXPECT_TRUE(PackHelper::Deserialize<Save>(FileBytes(path)));
}

TEST_F(SaveIOTest, DisposedEntityIsNotWrittenAndANewOneTakesItsPlace) {
    StartGame();
    {
        Ref<EntityScene> scene = NewScene(5);
        EXPECT_FALSE(DBHelper::QueryOrCreate<SaveTestFeature>(*scene));
        scene->GetComponent<SaveTestFeature>()->level = 3;
        scene->Dispose(); // the scene goes, and its feature with it
    }
    // Disposing the component also takes it out of its collection, so the next write cannot
    // include it and the key is free again.
    DBCollection* features = DBComponentSystem::GetCollection<SaveTestFeature>(*DBComponent::Instance);
    EXPECT_EQ(features->childDict.Count(), 0u);
    EXPECT_EQ(DBComponentSystem::Query<SaveTestFeature>(*DBComponent::Instance, 5), nullptr);

    Ref<EntityScene> rebuilt = NewScene(5);
    EXPECT_FALSE(DBHelper::QueryOrCreate<SaveTestFeature>(*rebuilt));
    rebuilt->GetComponent<SaveTestFeature>()->level = 9;
    EXPECT_EQ(DBComponentSystem::Query<SaveTestFeature>(*DBComponent::Instance, 5),
              rebuilt->GetComponent<SaveTestFeature>());

    Restart();
    Ref<EntityScene> after = NewScene(5);
    EXPECT_TRUE(DBHelper::QueryOrCreate<SaveTestFeature>(*after));
    EXPECT_EQ(after->GetComponent<SaveTestFeature>()->level, 9);
    EXPECT_EQ(DBComponentSystem::GetCollection<SaveTestFeature>(*DBComponent::Instance)->childDict.Count(), 1u);
}

TEST_F(SaveIOTest, LoadAddsTheRootEntitiesTheFileLacks) {
    // A save holding only a settings component (vibration off), and one with a null entity set.
    Bytes onlySetting{5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0,
                      1, 0, 0, 0, 0xFA, 0x2F, 0x23, 7, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF,
                      0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0};
    ASSERT_TRUE(FileStore::Write(path, onlySetting));
    StartGame();
    Save* save = SaveComponentSystem::GetCurrent(*saves);
    // Id 4 comes from the file, so this is the loaded save and not a fresh one; one entity was
    // read and three were added.
    EXPECT_EQ(save->Id, 4);
    EXPECT_EQ(save->entities.Count(), 4u);
    EXPECT_FALSE(Root<SettingComponent>()->vibrationOn);
    EXPECT_EQ(Root<SettingComponent>()->languageType, 9);
    ASSERT_NE(Root<DBComponent>(), nullptr);
    EXPECT_EQ(DBComponent::Instance, Root<DBComponent>());
    EXPECT_NE(Root<RoleComponent>(), nullptr);
    EXPECT_NE(Root<TimeCycleComponent>(), nullptr);

    // Restart leaves no gap between boot and load, so the steps are taken one by one to put the
    // second file in place before StartGame.
    TestSupport::ShutdownCore();
    TestSupport::BootCore(RegisterForTest);
    Bytes nullSet{5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0,
                  0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(FileStore::Write(path, nullSet));
    StartGame();
    // A null set counts as an empty one: all four root entities are created, and the language is a
    // new component's 2, not the 9 of the run before.
    EXPECT_EQ(SaveComponentSystem::GetCurrent(*saves)->entities.Count(), 4u);
    EXPECT_EQ(Root<SettingComponent>()->languageType, 2);
}

TEST_F(SaveIOTest, NewIdsStayAboveTheSavedOnesWhenTheClockWasSetBack) {
    // A save written "in the future": its Id lies a day beyond the clock.
    int64_t future = IdStruct(IdGenerator::Instance()->TimeSince2020() + 86400, 1, 40).ToLong();
    // These 13 bytes are followed by the Id in 8 and a set count of 0 in 4, 25 in all.
    Bytes file{5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Lowest byte first: i = 0 appends bits 0 to 7, i = 7 bits 56 to 63. The cast to unsigned
    // keeps sign bits out of the shift.
    for (int i = 0; i < 8; ++i) file.push_back(static_cast<uint8_t>(static_cast<uint64_t>(future) >> (8 * i)));
    file.insert(file.end(), {0, 0, 0, 0});
    ASSERT_TRUE(FileStore::Write(path, file));
    StartGame();
    EXPECT_EQ(SaveComponentSystem::GetCurrent(*saves)->Id, future);
    // From the clock alone a new id would lie a day, 86400 s, behind. Loading must raise the
    // generator past the saved Id, or new entities could take ids at or below those in the file.
    EXPECT_GT(IdGenerator::Instance()->GenerateId(), future);
    Ref<EntityScene> scene = NewScene(5);
    EXPECT_GT(scene->AddChild<SaveTestFeature>()->Id, future);
}
