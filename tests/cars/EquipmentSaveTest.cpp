// The car's slots in the save file: their records byte for byte, a car saved and loaded again,
// and the mends of a loaded car whose slots or parts no longer fit the tables.
#include "EquipmentTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitCacheHelper.h"
#include "core/PackHelper.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/QuestComponent.h"
#include "merge/ItemStashComponent.h"
#include "race/RankingComponent.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quarvel;
using CarsTest::EquipmentFixture;
using TestSupport::ByteBuilder;

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the save form of a car's slots in two ways. The byte builders write the expected records
// by hand from the live objects, nested as part in slot in equipment, and PackHelper's output must
// equal them. The other tests register a car with Keep, reboot, and bring it back with LoadCar.
// Changes to the car have to come before Keep, and what is compared later is copied out before
// Reboot, after which the tests work on the loaded unit.
class EquipmentSaveTest : public EquipmentFixture {
protected:
    // The part record: its level block inside, no children.
    static Bytes PartBytes(const Item& item) {
        const auto& level = *item.GetComponent<WrapLevelComponent>();
        // The lead byte equals the number of members written after it: null, exp, null, Id and
        // level make 5. The part record around it also has 5, with the counted block list as its
        // first member.
        const Bytes block = ByteBuilder().Raw({5}).Null().F32(level.exp).Null().I64(level.Id).I32(level.level).bytes;
        return ByteBuilder()
            .Raw({5})
            .I32(1)
            .WideTag(1006)
            .Append(block)
            .I32(item.configId)
            .Null()
            .I64(item.Id)
            .F64(item.price)
            .bytes;
    }
    static Bytes SlotBytes(const EquipSlot& slot) {
        ByteBuilder b;
        b.Raw({4}).Null().I32(slot.equipmentType);
        // An empty slot writes a null in place of its child list, not a list with count 0. A
        // filled one writes the count 1, the tag and the part record.
        if (const Item* item = slot.GetItem()) b.I32(1).WideTag(9008).Append(PartBytes(*item));
        else b.Null();
        return b.I64(slot.Id).bytes;
    }
    static Bytes EquipmentBytes(const EquipmentComponent& equipment) {
        ByteBuilder b;
        b.Raw({3}).Null().I32(static_cast<int32_t>(equipment.childDict.size()));
        // Slots are written in the iteration order of childDict, so that order is part of the file
        // format these tests hold fixed.
        for (const auto& [kind, slot] : equipment.childDict) b.WideTag(9020).Append(SlotBytes(*slot));
        return b.I64(equipment.Id).bytes;
    }
    // The car registered for saving, as the garage does with its car.
    void Keep(Unit& unit) { UnitCacheHelper::UpdateComponents(unit); }
    // Needs a scene without a player, as after Reboot: the player is created first and the car is
    // then loaded by its saved id.
    Unit& LoadCar(int64_t id) {
        UnitFactory::CreatePlayer(Current());
        Unit* loaded = UnitFactory::LoadUnit(Current(), id, UnitType::Car);
        EXPECT_NE(loaded, nullptr);
        return *loaded;
    }
    // The stash hangs under the unit's merge grid, so it is reached through the player and not
    // through a car.
    ItemStashComponent& StashOf(Unit& unit) {
        return *unit.GetComponent<MergeGridComponent>()->GetComponent<ItemStashComponent>();
    }
};

TEST_F(EquipmentSaveTest, ACarWithTwoPartsIsWrittenAsItsRecordsAndReadBackIdentical) {
    Fit(1004, car, 12.5);
    Fit(5002, car, 3);
    const Bytes written = PackHelper::Serialize(Equipment(*car));
    ASSERT_EQ(written, EquipmentBytes(Equipment(*car)));
    // A slot saved on its own has the same record as inside the equipment, only without the 9020
    // tag in front.
    EXPECT_EQ(PackHelper::Serialize(Slot(EquipmentType::Frame)), SlotBytes(Slot(EquipmentType::Frame)));

    Ref<EquipmentComponent> read = PackHelper::Deserialize<EquipmentComponent>(written);
    ASSERT_TRUE(read);
    // Writing the read copy again compares ids, levels and prices in one go, since all of them are
    // in the bytes.
    EXPECT_EQ(PackHelper::Serialize(*read), written);
}

TEST_F(EquipmentSaveTest, ASavedCarComesBackWithItsPartsInSlotOrderAndItsSavedStats) {
    Fit(1004, car, 12.5);
    Fit(5002, car, 3);
    Keep(*car);
    const int64_t id = car->Id;
    // Taken before the stat below is changed; the bytes cover the slots and their parts, while the
    // stat lives in another component.
    const Bytes before = PackHelper::Serialize(Equipment(*car));
    // A saved stat that no part explains stays until a part changes.
    NumericComponentSystem::Set(*car->GetComponent<NumericComponent>(), NumericType::SpeedAdd, int32_t{77});

    Reboot();
    Unit& loaded = LoadCar(id);
    EXPECT_EQ(PackHelper::Serialize(Equipment(loaded)), before);
    EXPECT_EQ(FittedId(EquipmentType::Frame, &loaded), 1004);
    EXPECT_EQ(FittedId(EquipmentType::Exhaust, &loaded), 5002);
    EXPECT_DOUBLE_EQ(Slot(EquipmentType::Frame, &loaded).GetItem()->price, 12.5);
    const auto& numeric = *loaded.GetComponent<NumericComponent>();
    // Loading keeps the stored 77 and does not work the stat out again from the parts.
    EXPECT_EQ(NumericComponentSystem::GetByKey(numeric, NumericType::SpeedAdd), 77);

    EquipSlotSystem::RemoveItem(Slot(EquipmentType::Exhaust, &loaded));
    // Removing a part runs the slot refresh, which overwrites the 77 with the sum over the parts
    // left, here 0.
    EXPECT_EQ(NumericComponentSystem::GetByKey(numeric, NumericType::SpeedAdd), 0);
    // The stat is scaled by 10000: the remaining frame 1004 gives 2 and the three base slots 1
    // each, so 5 x 10000 = 50000.
    EXPECT_EQ(NumericComponentSystem::GetByKey(numeric, NumericType::RaceSpeedAdd), 50000) << "2 + three base slots";
}

TEST_F(EquipmentSaveTest, ALoadedCarIsMendedAndNoPartIsLost) {
    Fit(1005);
    EquipSlot& frame = Slot(EquipmentType::Frame);
    // A part of another kind and a second frame in the frame slot.
    frame.AddChild(Make(2003));
    frame.AddChild(Make(1002));
    // A part whose row is gone by the next start.
    Item& gone = Fit(6001);
    // The id is changed only after fitting, because Fit looks up the slot kind in the part's table
    // row and 424242 has none.
    gone.configId = 424242;
    // A second engine slot with a part, a slot of no kind, and no driver slot.
    auto* twin = Equipment(*car).AddChild<EquipSlot>(int32_t{1});
    twin->AddChild(Make(2007));
    // The kinds end at 12, the driver, so 13 matches no slot.
    auto* stray = Equipment(*car).AddChild<EquipSlot>(int32_t{13});
    stray->AddChild(Make(3004));
    Slot(EquipmentType::Driver).Dispose();
    // Dispose alone is not relied on to clear the dictionary; the key is erased too, so the car is
    // saved with no entry for kind 12.
    Equipment(*car).childDict.erase(12);
    Fit(4001);
    Keep(*car);
    const int64_t id = car->Id;

    Reboot();
    Unit& loaded = LoadCar(id);
    std::vector<int32_t> kinds;
    for (const auto& [kind, slot] : Equipment(loaded).childDict) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The dictionary holds one slot per kind and cannot show a twin, so the children are counted
    // as well.
    EXPECT_EQ(Equipment(loaded).ChildrenOrNull()->Count(), 13u) << "the twin and the stray slot are gone";
    EXPECT_EQ(FittedId(EquipmentType::Frame, &loaded), 1005);
    EXPECT_EQ(Slot(EquipmentType::Frame, &loaded).ChildrenOrNull()->Count(), 1u);
    EXPECT_EQ(FittedId(EquipmentType::Roof, &loaded), 0) << "the part without a row is dropped";
    EXPECT_EQ(FittedId(EquipmentType::RearWing, &loaded), 4001);
    // The twin's engine part is not moved into the real engine slot, which stays empty; the part
    // goes to the stash.
    EXPECT_EQ(FittedId(EquipmentType::Engine, &loaded), 0);

    Unit& me = *UnitHelper::GetMyUnit(Client());
    std::vector<int32_t> stashed;
    for (const Ref<Item>& item : StashOf(me).itemQueue) stashed.push_back(item->configId);
    // The two surplus parts of the frame slot come first, then those of the twin and the stray.
    // The part without a row is not among them.
    EXPECT_EQ(stashed, (std::vector<int32_t>{2003, 1002, 2007, 3004}));
    EXPECT_GE(log.Count(Platform::LogLevel::Warning, "no part row"), 1);
    EXPECT_GE(log.Count(Platform::LogLevel::Warning, "an empty one is added"), 1);
}

TEST_F(EquipmentSaveTest, ALoadedPlayerGetsTheComponentsAnOlderSaveLacks) {
    player->RemoveComponent<QuestComponent>();
    player->RemoveComponent<RankingComponent>();
    const int64_t id = player->Id;
    Reboot();
    Unit* loaded = UnitFactory::CreatePlayer(Current());
    // The same id proves that the saved player was loaded. A brand new player would have these
    // components anyway, and the checks below would show nothing.
    ASSERT_EQ(loaded->Id, id);
    EXPECT_NE(loaded->GetComponent<QuestComponent>(), nullptr);
    EXPECT_NE(loaded->GetComponent<BeginnerGuideComponent>(), nullptr);
    EXPECT_NE(loaded->GetComponent<RankingComponent>(), nullptr);
}

} // namespace
