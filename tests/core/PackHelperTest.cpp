// Entities in the save file: tags, references, the saved classes of the core, golden bytes.
#include "core/DBCollection.h"
#include "core/DBComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/PackHelper.h"
#include "core/RegisterSave.h"
#include "core/Root.h"
#include "core/RoleComponent.h"
#include "core/Save.h"
#include "core/SaveComponent.h"
#include "core/SettingComponent.h"
#include "core/TimeCycleComponent.h"
#include "SaveTestFixture.h"
#include "support/ByteBuilder.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Quarvel;

namespace Quarvel {
// An entity class that was never given a tag.
class UntaggedThing final : public Entity {
    // It has an entity type but no KIV_SAVED line, so EntityFormatter::ByType gives null for it
    // and a save that holds one cannot be written.
    KIV_ENTITY(UntaggedThing)
};
// A class that claims a tag already in use.
class TakenTag final : public Entity {
    KIV_ENTITY(TakenTag)
public:
    // 9007 is the tag of SettingComponent. The fixture does not register this class; the one
    // attempt is in the registration test below, where it must throw.
    KIV_SAVED(9007, &TakenTag::componentsDB, &TakenTag::childrenDB, &TakenTag::Id)
};
} // namespace Quarvel

namespace {
using Bytes = std::vector<uint8_t>;

using TestSupport::ByteBuilder;

// Each test builds its entities on the root scene and works on bytes in memory. What the reader
// returns is checked against hand-built bytes, against the live entities, or by writing it again
// and comparing.
class PackHelperTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        SaveTest::RegisterSaveOnce(r);
        // Registers the entity type alone, without a save tag. Giving it a tag would defeat the
        // tests that expect its write to fail and its ByType lookup to be null.
        r.Entity<UntaggedThing>();
    }
    EntityScene& RootScene() { return *Root::Instance()->EntityScene(); }
    // Makes a save under a new SaveComponent on the root scene. The 1 passed here is the `index`
    // that the byte layouts and the dump expect.
    Save& NewSave() {
        auto* saves = RootScene().AddComponent<SaveComponent>();
        return *SaveComponentSystem::CreateSave(*saves, 1);
    }
};

// The save of one settings component: index 1, music and sound on, vibration off, language 2.
Bytes WorkedExample(int64_t saveId, int64_t settingId) {
    // Integers are little-endian. A record opens with its member count, then the members follow in
    // order: 5 for the save, componentsDB null (a count of -1), index 1, childrenDB null, Id, one
    // entity. That entity starts with 0xFA, which announces a two-byte tag: 0x2F, 0x23 is 0x232F =
    // 9007. Then come 7 members: null set, musicOn 1, null set, Id, soundOn 1, vibrationOn 0,
    // languageType 2. The sizes add up to 21 + 4 + 3 + 24 = 52 bytes.
    return ByteBuilder()
        .Raw({5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})
        .I64(saveId)
        .Raw({1, 0, 0, 0, 0xFA, 0x2F, 0x23, 7, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF})
        .I64(settingId)
        .Raw({1, 0, 2, 0, 0, 0})
        .bytes;
}
} // namespace

TEST_F(PackHelperTest, WorkedExampleByteForByte) {
    Save& save = NewSave();
    auto* setting = RootScene().AddComponent<SettingComponent>();
    // Construction gives true, so a false here shows that the value came from the bytes and not
    // from the constructor.
    setting->vibrationOn = false;
    SaveSystem::AddEntity(save, *setting);
    EXPECT_EQ(setting->languageType, 2); // set on creation

    Bytes bytes = PackHelper::Serialize(save);
    EXPECT_EQ(bytes.size(), 52u);
    // The Ids are taken from the live objects, since they are the only part of the layout that is
    // not fixed in advance.
    EXPECT_EQ(bytes, WorkedExample(save.Id, setting->Id));

    // Deserialize reports the highest Id it met anywhere in the tree, nested entities included,
    // not just the Id of the outermost object.
    int64_t largest = -1;
    Ref<Save> back = PackHelper::Deserialize<Save>(bytes, &largest);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->index, 1);
    EXPECT_EQ(back->Id, save.Id);
    EXPECT_EQ(largest, std::max(save.Id, setting->Id));
    // A null set stays null and is not turned into an empty one; otherwise the second write below
    // would put a count of 0 where the first put -1.
    EXPECT_EQ(back->componentsDB, nullptr);
    ASSERT_EQ(back->entities.Count(), 1u);
    auto* readSetting = dynamic_cast<SettingComponent*>(*back->entities.begin());
    ASSERT_NE(readSetting, nullptr);
    EXPECT_NE(readSetting, setting); // newly constructed
    EXPECT_TRUE(readSetting->musicOn);
    EXPECT_TRUE(readSetting->soundOn);
    EXPECT_FALSE(readSetting->vibrationOn);
    EXPECT_EQ(readSetting->languageType, 2);
    EXPECT_TRUE(readSetting->IsDisposed()); // not attached yet
    // Writing the copy again compares every member at once, including those not checked one by one
    // above.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
}

TEST_F(PackHelperTest, EntityReferenceMarkers) {
    struct Case {
        Bytes bytes;
        bool null;
    };
    // The five byte values from 251 to 255 all read as a null reference and use up exactly one
    // byte. The last case is a valid tag, 0x232C = 9004, whose object is null: 0xFF stands where
    // the member count would be.
    for (const Case& c : {Case{{251}, true}, Case{{252}, true}, Case{{253}, true}, Case{{254}, true}, Case{{255}, true},
                          Case{{0xFA, 0x2C, 0x23, 0xFF}, true}}) { // a tag, then a null object
        SaveReader r(c.bytes);
        EXPECT_FALSE(EntityFormatter::Deserialize(r)) << int(c.bytes[0]);
        EXPECT_EQ(r.Remaining(), 0u);
    }
    // In turn: tag 0 in the short form, tag 0 in the wide form, the unregistered small tag 7, the
    // unregistered wide tag 0x2710 = 10000, and a wide tag cut off after its first byte.
    for (const Bytes& bad : {Bytes{0}, Bytes{0xFA, 0, 0}, Bytes{7}, Bytes{0xFA, 0x10, 0x27}, Bytes{0xFA, 0x2F}}) {
        SaveReader r(bad);
        EXPECT_THROW(EntityFormatter::Deserialize(r), SaveFormatError);
    }
    // Both tag forms of one class; the 1-byte form of a small tag.
    SaveWriter w;
    // Of the five markers the reader accepts as null, the writer uses 0xFF.
    EntityFormatter::Serialize(w, nullptr);
    EXPECT_EQ(w.Bytes(), Bytes{0xFF});
    // Tag 1 fits in a single byte, so no 0xFA precedes it. Then the save's 5 members: null set,
    // index 0, null set, Id 0 in eight bytes and an entity count of 0 in four.
    Bytes one{1, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SaveReader r(one);
    Ref<Entity> save = EntityFormatter::Deserialize(r);
    ASSERT_TRUE(save);
    EXPECT_EQ(&save->GetEntityType(), &Save::StaticType());
}

TEST_F(PackHelperTest, ShortSettingRecordReadsZerosLongerFails) {
    // The count says 3, so the record ends after componentsDB, musicOn and childrenDB. The four
    // members behind them are absent from the bytes and must read as zero.
    Bytes count3{3, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    Ref<SettingComponent> s = PackHelper::Deserialize<SettingComponent>(count3);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->musicOn);
    EXPECT_EQ(s->Id, 0);
    EXPECT_FALSE(s->soundOn); // zero, although construction gives true
    EXPECT_FALSE(s->vibrationOn);
    EXPECT_EQ(s->languageType, 0);

    // A complete record starts with count 7. Raising that byte to 8 claims a member this class
    // does not know, and the reader refuses it instead of skipping the surplus.
    Bytes full = PackHelper::Serialize(*s);
    full[0] = 8;
    EXPECT_THROW(PackHelper::Deserialize<SettingComponent>(full), SaveFormatError);
    // A save record of count 4 has no entity set: it reads as empty.
    Bytes save4{4, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0};
    Ref<Save> save = PackHelper::Deserialize<Save>(save4);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Id, 9);
    EXPECT_TRUE(save->entities.Empty());
}

TEST_F(PackHelperTest, ZeroBytesAndNullFile) {
    // No bytes at all is an error, because even a null object takes one byte. A lone 0xFF is a
    // valid file that holds null, so the result is an empty Ref and nothing is thrown.
    EXPECT_THROW(PackHelper::Deserialize<Save>(Bytes{}), SaveFormatError);
    EXPECT_FALSE(PackHelper::Deserialize<Save>(Bytes{0xFF}));
}

// The setting beside the untagged entity could be written on its own, yet the whole call throws:
// an entity is not silently left out of a save. The message has to carry the full class name so
// the culprit can be found.
TEST_F(PackHelperTest, UntaggedClassFailsTheWholeWrite) {
    Save& save = NewSave();
    auto* setting = RootScene().AddComponent<SettingComponent>();
    SaveSystem::AddEntity(save, *setting);
    auto* thing = RootScene().AddComponent<UntaggedThing>();
    SaveSystem::AddEntity(save, *thing);
    try {
        PackHelper::Serialize(save);
        FAIL() << "an untagged class must not be written";
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Quarvel.UntaggedThing"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Entity"), std::string::npos);
    }
}

TEST_F(PackHelperTest, DatabaseTreeRoundTripsAndRebuildsItsMaps) {
    Save& save = NewSave();
    auto* db = RootScene().AddComponent<DBComponent>();
    SaveSystem::AddEntity(save, *db);
    EXPECT_EQ(DBComponent::Instance, db);
    // A saved entity with saved components of its own, registered under two ids.
    auto* role = RootScene().AddComponent<RoleComponent>();
    auto* holder = RootScene().AddComponent<TimeCycleComponent>();
    auto* inner = holder->AddComponent<SettingComponent>(); // saved with its parent
    inner->musicOn = false;
    // Saving an entity files it in the collection of its class and makes that collection when
    // there is none yet. Two classes therefore give the two collections counted further down.
    DBComponentSystem::Save(*db, role);
    DBComponentSystem::Save(*db, holder);
    // The inner setting must sit in the set that is written; if it were only a live component, the
    // read at the end would find nothing.
    ASSERT_NE(holder->componentsDB, nullptr);

    Bytes bytes = PackHelper::Serialize(save);
    Ref<Save> back = PackHelper::Deserialize<Save>(bytes);
    ASSERT_TRUE(back);
    // Equal bytes also mean that the sets come out in the same order after a read as before it,
    // not merely with the same contents.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);

    auto* readDb = dynamic_cast<DBComponent*>(*back->entities.begin());
    ASSERT_NE(readDb, nullptr);
    ASSERT_NE(readDb->childrenDB, nullptr);
    EXPECT_EQ(readDb->childrenDB->Count(), 2u); // one collection per class
    EXPECT_TRUE(readDb->typeDict.empty());       // rebuilt when attached, not read

    // Attach it in a scene of its own: the deserialize step rebuilds the lookup maps.
    DBComponent::Instance = nullptr;
    // The root scene already holds a DBComponent, so the one that was read goes into a separate
    // scene. Instance was cleared first, so the check after attaching passes only if attaching
    // sets it again.
    Ref<EntityScene> other = EntitySceneFactory::CreateScene(7, SceneType::Client, "Other", &RootScene());
    other->AddComponent(*readDb);
    EXPECT_EQ(DBComponent::Instance, readDb);
    // These lookups go through the maps that were empty after the read, so they succeed only once
    // attaching has rebuilt them.
    auto* readHolder = DBComponentSystem::Query<TimeCycleComponent>(*readDb, holder->Id);
    ASSERT_NE(readHolder, nullptr);
    EXPECT_NE(DBComponentSystem::Query<RoleComponent>(*readDb, role->Id), nullptr);
    // A lookup needs both the class and the Id to match. An Id the role collection lacks gives
    // null, and so does a class name that has no collection, even with an Id that exists.
    EXPECT_EQ(DBComponentSystem::Query<RoleComponent>(*readDb, role->Id + 1), nullptr);
    EXPECT_EQ(DBComponentSystem::Query(*readDb, role->Id, "Quarvel.Missing"), nullptr);
    ASSERT_NE(readHolder->componentsDB, nullptr);
    auto* readInner = dynamic_cast<SettingComponent*>(*readHolder->componentsDB->begin());
    ASSERT_NE(readInner, nullptr);
    EXPECT_FALSE(readInner->musicOn);
    EXPECT_EQ(DBComponentSystem::GetCollection<RoleComponent>(*readDb)->typeName, "Quarvel.RoleComponent");
}

// A collection read with Id 0 belongs to its own class only: an unknown class finds no collection
// and gets a new one instead of that one.
TEST_F(PackHelperTest, CollectionWithIdZeroServesOnlyItsOwnClass) {
    auto* db = RootScene().AddComponent<DBComponent>();
    // Builds the collection by hand, outside any scene, to get the Id 0 that a record with missing
    // or zeroed members would give it. The Ref keeps it alive for the whole test.
    Ref<DBCollection> roles(static_cast<DBCollection*>(DBCollection::StaticType().NewObject(false)));
    roles->typeName = "Quarvel.RoleComponent";
    roles->Id = 0;
    DBComponentSystem::AddToDict(*db, *roles);
    EXPECT_EQ(DBComponentSystem::GetCollection<RoleComponent>(*db), roles.get());
    // An unknown class name must not be taken for Id 0, or it would resolve to the role collection
    // registered just above.
    EXPECT_EQ(DBComponentSystem::GetCollection(*db, "Quarvel.Missing"), nullptr);

    auto* setting = RootScene().AddComponent<SettingComponent>();
    DBComponentSystem::Save(*db, setting);
    DBCollection* settings = DBComponentSystem::GetCollection<SettingComponent>(*db);
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings, roles.get());
    EXPECT_EQ(DBComponentSystem::Query<SettingComponent>(*db, setting->Id), setting);
    // Proves where the setting went: had Save fallen back to the collection with Id 0, it would be
    // in here.
    EXPECT_EQ(roles->childDict.Count(), 0u);
}

TEST_F(PackHelperTest, HostileFilesFailCleanly) {
    Save& save = NewSave();
    auto* setting = RootScene().AddComponent<SettingComponent>();
    SaveSystem::AddEntity(save, *setting);
    Bytes good = PackHelper::Serialize(save);

    // Cuts the file at each length from 0 to one byte short. Member counts are stated up front, so
    // a missing tail is never mistaken for a shorter valid record.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(PackHelper::Deserialize<Save>(std::span(good.data(), n)), SaveFormatError) << n;

    // Every single-byte change either reads or fails with a format error; nothing else happens.
    std::mt19937 random(12345);
    // Eight draws for each of the 52 positions make 416 variants, the same in each run because the
    // generator's seed is fixed. A draw may equal the byte it replaces, which simply reads. Any
    // other type of exception passes the catch and fails the test.
    for (size_t at = 0; at < good.size(); ++at) {
        for (int k = 0; k < 8; ++k) {
            Bytes bad = good;
            bad[at] = static_cast<uint8_t>(random());
            try {
                PackHelper::Deserialize<Save>(bad);
            } catch (const SaveFormatError&) {
            }
        }
    }

    // Two saved components of one class cannot be attached: refused while reading.
    ByteBuilder twice;
    // The save's own part is well formed, with one entity announced, so the duplicate below is the
    // only reason left for a refusal.
    twice.Raw({5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    twice.Raw({0xFA, 0x2C, 0x23, 3, 2, 0, 0, 0}); // a time cycle with two saved components
    // Each setting has a member count of 3, a short form that is accepted on its own.
    for (int i = 0; i < 2; ++i) twice.Raw({0xFA, 0x2F, 0x23, 3, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF});
    // Closes the time cycle with its two remaining members, a null childrenDB and Id 0.
    twice.Raw({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(PackHelper::Deserialize<Save>(twice.bytes), SaveFormatError);
}

// A save whose time cycle holds `ids.size()` saved children (empty collections) with those Ids.
Bytes SaveWithChildren(const std::vector<int64_t>& ids) {
    ByteBuilder b;
    b.Raw({5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}).I64(1).I32(1);
    b.Raw({0xFA, 0x2C, 0x23, 3, 0xFF, 0xFF, 0xFF, 0xFF}).I32(static_cast<int32_t>(ids.size()));
    // The tag is 0x2712 = 10002, a DBCollection with 5 members, of which the Id is the fourth. The
    // others are null or empty.
    for (int64_t id : ids) b.Raw({0xFA, 0x12, 0x27, 5}).Null().I32(0).Null().I64(id).I32(0);
    // The cycle's Id is its third member, so it comes after all the children.
    return b.I64(2).bytes;
}

TEST_F(PackHelperTest, ChildrenWithOneIdAreRefusedInSetsOfAnySize) {
    // The refusal must not depend on how many children there are, so the same pair of reads, one
    // with distinct Ids and one with a repeat, runs for each size.
    for (size_t count : {size_t{2}, size_t{3}, size_t{32}, size_t{33}, size_t{200}}) {
        std::vector<int64_t> ids;
        for (size_t i = 0; i < count; ++i) ids.push_back(100 + static_cast<int64_t>(i));
        Ref<Save> save = PackHelper::Deserialize<Save>(SaveWithChildren(ids));
        ASSERT_TRUE(save) << count;
        ASSERT_EQ(save->entities.Count(), 1u);
        EXPECT_EQ((*save->entities.begin())->childrenDB->Count(), count);

        // The last child repeats one from the middle: the read fails naming that Id.
        ids.back() = ids[(count - 1) / 2];
        // With count 3 the Ids are now 100, 101, 101 and the message must name 101; with count 200
        // the last becomes ids[99] = 199. A missing exception is recorded with ADD_FAILURE, which
        // lets the remaining sizes run.
        try {
            PackHelper::Deserialize<Save>(SaveWithChildren(ids));
            ADD_FAILURE() << count << " children with a repeated Id were read";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("two children with Id " + std::to_string(ids.back())),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(PackHelperTest, NestingIsCappedAt64) {
    // Time cycles nested through their componentsDB, `depth` levels deep.
    auto nested = [](int depth) {
        ByteBuilder b;
        b.Raw({5, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        // Opens one level in 8 bytes: tag 9004, 3 members, and a componentsDB that announces one
        // entity, which is the next level.
        for (int i = 0; i < depth; ++i) b.Raw({0xFA, 0x2C, 0x23, 3, 1, 0, 0, 0});
        // The last four bytes are the innermost count, low byte first, so clearing the byte four
        // from the end turns its 1 into 0.
        b.bytes[b.bytes.size() - 4] = 0; // the innermost set is empty
        // Closes the levels from the inside out, each with a null childrenDB and its Id, so the
        // innermost cycle gets Id 0 and the outermost depth - 1.
        for (int i = 0; i < depth; ++i) b.Raw({0xFF, 0xFF, 0xFF, 0xFF}).I64(i);
        return b.bytes;
    };
    // The save itself is not counted: 64 cycles below it pass and the 65th fails. The last file is
    // about 2 MB (25 + 100000 * 20 bytes) and must end in the same ordinary error.
    EXPECT_NO_THROW(PackHelper::Deserialize<Save>(nested(64)));
    EXPECT_THROW(PackHelper::Deserialize<Save>(nested(65)), SaveFormatError);
    EXPECT_THROW(PackHelper::Deserialize<Save>(nested(100000)), SaveFormatError);

    // The writer refuses what the reader would refuse.
    Save& save = NewSave();
    Entity* parent = RootScene().AddComponent<TimeCycleComponent>();
    SaveSystem::AddEntity(save, *parent);
    // The cycle is level 1 and the loop adds 63 more, which makes 64. These levels hang on
    // childrenDB, while the bytes above nest through componentsDB, so the cap covers both ways
    // down.
    for (int i = 1; i < 64; ++i) parent = parent->AddChild<DBCollection>(std::string("level")); // saved children
    EXPECT_NO_THROW(PackHelper::Serialize(save));
    parent->AddChild<DBCollection>(std::string("one too many"));
    EXPECT_THROW(PackHelper::Serialize(save), SaveFormatError);
}

TEST_F(PackHelperTest, DumpShowsTreeAndWhereItStops) {
    Save& save = NewSave();
    auto* setting = RootScene().AddComponent<SettingComponent>();
    SaveSystem::AddEntity(save, *setting);
    Bytes bytes = PackHelper::Serialize(save);
    SaveDumpResult dump = PackHelper::Dump<Save>(bytes);
    EXPECT_TRUE(dump.complete) << dump.error;
    // The text is compared whole, so member order, indentation and the singular "entity" are all
    // fixed by this test.
    std::string expect = "file: Save (tag 1)\n  componentsDB: null\n  index: 1\n  childrenDB: null\n  Id: " +
                         std::to_string(save.Id) +
                         "\n  entities: 1 entity\n    [0]: SettingComponent (tag 9007)\n      componentsDB: null\n"
                         "      musicOn: true\n      childrenDB: null\n      Id: 0\n      soundOn: true\n"
                         "      vibrationOn: true\n      languageType: 2\n";
    EXPECT_EQ(dump.text, expect);

    // 49 of the 52 bytes remain. languageType starts at byte 48 and needs four, so only one is
    // left. The error gives the position where the member starts, not the end of the data.
    Bytes cut(bytes.begin(), bytes.end() - 3);
    // Dump reports broken input through its result and does not throw, which is why the text read
    // before the break is still there to check.
    SaveDumpResult broken = PackHelper::Dump<Save>(cut);
    EXPECT_FALSE(broken.complete);
    EXPECT_NE(broken.error.find("at byte 48"), std::string::npos) << broken.error;
    EXPECT_NE(broken.error.find("(in SettingComponent.languageType)"), std::string::npos) << broken.error;
    EXPECT_NE(broken.text.find("vibrationOn: true"), std::string::npos); // shown up to the break
}

TEST_F(PackHelperTest, DumpKeysTheDatabaseByIdAndCountsWhatItRead) {
    Save& save = NewSave();
    auto* db = RootScene().AddComponent<DBComponent>();
    SaveSystem::AddEntity(save, *db);
    auto* role = RootScene().AddComponent<RoleComponent>();
    role->lastLoginTime = 1798413924;
    DBComponentSystem::Save(*db, role);
    SaveDumpResult dump = PackHelper::Dump<Save>(PackHelper::Serialize(save));
    ASSERT_TRUE(dump.complete) << dump.error;
    // Entries of the map are headed by the entity's Id, where the members of a set show a position
    // such as [0].
    const std::string entry = "childDict: map of 1\n            Id " + std::to_string(role->Id) +
                              ": RoleComponent (tag 2001)\n";
    EXPECT_NE(dump.text.find(entry), std::string::npos) << dump.text;
    EXPECT_NE(dump.text.find("lastLoginTime: 1798413924 (2026-12-27 23:25:24 UTC)\n"), std::string::npos) << dump.text;
    EXPECT_EQ(dump.objects, 4u); // the save, the database, its collection, the role
    EXPECT_EQ(dump.classes, 4u);
}

// The tag table of the save format: every class registered so far must match it.
TEST_F(PackHelperTest, RegisteredTagsMatchTheTable) {
    // `count` is the number of members a full record of the class carries, the byte that follows
    // the tag.
    struct Row {
        int tag;
        const char* name;
        int count;
    };
    static const Row table[] = {
    {1, "Save", 5},
    {2, "NumericComponent", 4},
    {1001, "AvailableComponent", 5},
    {1002, "ManualAvailableComponent", 4},
    {1003, "WrapUnlockComponent", 4},
    {1004, "WrapDailyTimes", 4},
    {1005, "WrapFeatureComponent", 5},
    {1006, "WrapLevelComponent", 5},
    {1007, "WrapProgressComponent", 5},
    {1008, "WrapStarComponent", 5},
    {1009, "ConfigIdComponent", 6},
    {1010, "WrapRepeatedRestTimer", 6},
    {1011, "WrapResetComponent", 4},
    {1012, "OfflineRevenueComponent", 4},
    {2001, "RoleComponent", 4},
    {2002, "CurrencyComponent", 4},
    {2011, "InGameStoreComponent", 5},
    {2012, "GemTradeAdItem", 5},
    {2013, "GemTradeComponent", 3},
    {2018, "PetrolTradeAdItem", 5},
    {2019, "PetrolTradeComponent", 3},
    {2021, "RemoveAdComponent", 3},
    {2022, "RemoveAllAdsPermanentlyComponent", 4},
    {2023, "RemoveAllAdsForDaysComponent", 4},
    {2024, "AdTicketTradeComponent", 3},
    {2026, "PerfectStartComponent", 4},
    {3001, "AdComponent", 6},
    {3002, "AdInterstitialComponent", 3},
    {3003, "AdTicketComponent", 4},
    {5001, "Unit", 3},
    {9001, "GameStatsComponent", 5},
    {9004, "TimeCycleComponent", 3},
    {9005, "DailyMidnightCycleComponent", 4},
    {9006, "PlayerComponent", 5},
    {9007, "SettingComponent", 7},
    {9008, "Item", 5},
    {9009, "IdleTapComponent", 3},
    {9010, "IdleInComeComponent", 4},
    {9011, "GarageSpotComponent", 5},
    {9012, "GarageSpot", 5},
    {9013, "MergeGridComponent", 5},
    {9014, "MergeGrid", 5},
    {9015, "MergeSurpriseRewardComponent", 3},
    {9016, "MergeDrawItemComponent", 4},
    {9017, "MergeLevelComponent", 4},
    {9018, "MergeLevelRewardComponent", 5},
    {9019, "EquipmentComponent", 3},
    {9020, "EquipSlot", 4},
    {9021, "QuestComponent", 5},
    {9022, "Quest", 7},
    {9023, "ItemStashComponent", 3},
    {9024, "StatusEffectComponent", 3},
    {9025, "StatusEffect", 4},
    {9026, "StatusEffectTimerComponent", 3},
    {9027, "FlyingObjectComponent", 4},
    {9028, "FlyingObject", 5},
    {9029, "SideBarAdComponent", 3},
    {9030, "SideBarAd", 6},
    {9031, "BeginnerGuideComponent", 3},
    {9032, "BeginnerGuide", 6},
    {9033, "BeginnerGuideStep", 5},
    {9034, "ADItemComponent", 4},
    {9035, "RateComponent", 4},
    {9036, "WorldComponent", 3},
    {9037, "World", 3},
    {9038, "WorldEnvironmentComponent", 6},
    {9039, "WorldEnvironment", 5},
    {9040, "WorldDictComponent", 4},
    {9041, "WorldUnlockDictComponent", 4},
    {9042, "WorkShopComponent", 4},
    {9043, "WorkShop", 4},
    {9044, "StorageGridComponent", 3},
    {9045, "StorageGrid", 4},
    {9046, "EquipStoreComponent", 3},
    {9047, "EquipStorePage", 4},
    {9048, "EquipStoreItem", 4},
    {9049, "RaceComponent", 4},
    {9050, "Race", 5},
    {9051, "RaceRankComponent", 6},
    {9052, "RaceRank", 8},
    {9053, "BagComponent", 3},
    {9054, "ItemCountComponent", 5},
    {9055, "TurntableComponent", 6},
    {9056, "LuckyTurntable", 4},
    {9057, "ChapterComponent", 4},
    {9058, "Chapter", 4},
    {9059, "StageComponent", 4},
    {9060, "Stage", 6},
    {9061, "SubStage", 5},
    {9062, "RankingComponent", 3},
    {9063, "Rank", 8},
    {9064, "PetrolComponent", 5},
    {9065, "CityEscapeComponent", 6},
    {9066, "CityEscape", 5},
    {9067, "GuideComponent", 4},
    {9068, "MergeGridGroup", 4},
    {10001, "DBComponent", 3},
    {10002, "DBCollection", 5},
    };
    std::map<int, const Row*> byTag;
    std::map<std::string, const Row*> byName;
    for (const Row& row : table) {
        byTag[row.tag] = &row;
        byName[row.name] = &row;
    }
    // A tag or name entered twice would overwrite its earlier map entry and leave fewer than 98.
    ASSERT_EQ(byTag.size(), 98u);
    ASSERT_EQ(byName.size(), 98u);
    int checked = 0;
    // A class of the table keeps its tag and count; a tag of the table names its class. (Classes
    // of the tests use tags outside the table.)
    for (const SaveClass* cls : EntityFormatter::All()) {
        auto named = byName.find(cls->Type->Name);
        auto tagged = byTag.find(cls->Tag);
        if (named == byName.end() && tagged == byTag.end()) continue;
        // Reaching this with no matching name means a class outside the table has taken one of its
        // tags. ASSERT is needed, because the next lines dereference `named`.
        ASSERT_NE(named, byName.end()) << cls->Type->FullName << " takes tag " << cls->Tag << " of the table";
        EXPECT_EQ(cls->Tag, named->second->tag) << cls->Type->Name;
        // Adding or removing a saved member changes this count and thereby the format, so it
        // cannot happen without touching the table.
        EXPECT_EQ(cls->MemberCount, named->second->count) << cls->Type->Name;
        ++checked;
    }
    // Keeps the test from passing when nothing was compared. The classes used in the tests above
    // already make six: Save, RoleComponent, TimeCycleComponent, SettingComponent, DBComponent and
    // DBCollection.
    EXPECT_GE(checked, 6);
}

TEST_F(PackHelperTest, RegistrationIsIdempotentAndRefusesTakenTags) {
    size_t before = EntityFormatter::All().size();
    RegisterSaveFormats();
    EXPECT_EQ(EntityFormatter::All().size(), before);
    EXPECT_EQ(EntityFormatter::ByTag(9007)->Type, &SettingComponent::StaticType());
    EXPECT_EQ(EntityFormatter::ByType(UntaggedThing::StaticType()), nullptr);
    // A clash of tags is a mistake in the program and not in a file, so it is a logic_error and
    // not a SaveFormatError. The check after it shows that the failed attempt did not displace the
    // first owner.
    EXPECT_THROW(EntityFormatter::Register<TakenTag>(), std::logic_error);
    EXPECT_EQ(EntityFormatter::ByTag(9007)->Type, &SettingComponent::StaticType());
}
