// The player and role records: their bytes, a save read back, and the role's time at each save.
#include "CarsTestSupport.h"

#include "cars/UnitFactory.h"
#include "core/PackHelper.h"
#include "core/RoleComponent.h"
#include "core/SaveIOComponent.h"
#include "platform/Clock.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using CarsTest::CarsFixture;
using TestSupport::ByteBuilder;

namespace {

class PlayerRecordsTest : public CarsFixture {
protected:
    RoleComponent& Role() { return *Root().GetComponent<RoleComponent>(); }
};

TEST_F(PlayerRecordsTest, ThePlayerRecordHoldsItsMembersInOrderAndShortRecordsReadAsZero) {
    Player().languageType = 10;
    Player().myId = 77;
    ByteBuilder full;
    full.bytes.reserve(32); // g++ 12 warns about the first insert into an empty buffer otherwise
    // The leading 5 is the number of members that follow: null, myId, null, the id and the
    // language.
    full.Raw({5}).Null().I64(77).Null().I64(Player().Id).I32(10);
    EXPECT_EQ(PackHelper::Serialize(Player()), full.bytes);

    ByteBuilder fewer;
    fewer.bytes.reserve(32);
    // This record ends after three members, so the id and the language have no bytes and must come
    // out as 0 instead of failing the read.
    fewer.Raw({3}).Null().I64(9).Null();
    Ref<PlayerComponent> shortRecord = PackHelper::Deserialize<PlayerComponent>(fewer.bytes);
    ASSERT_TRUE(shortRecord);
    EXPECT_EQ(shortRecord->myId, 9);
    EXPECT_EQ(shortRecord->Id, 0);
    EXPECT_EQ(shortRecord->languageType, 0);
}

TEST_F(PlayerRecordsTest, ASaveReadBackKeepsThePlayerAndItsLanguage) {
    Unit* player = UnitFactory::CreatePlayer(Current());
    const int64_t id = player->Id;
    Player().LanguageType(10);
    Reboot();
    EXPECT_EQ(Player().MyId(), id);
    EXPECT_EQ(Player().LanguageType(), 10);
    // Creating the player after a reboot has to find the saved one, so the id is the same as
    // before.
    EXPECT_EQ(UnitFactory::CreatePlayer(Current())->Id, id);
}

TEST_F(PlayerRecordsTest, EverySaveSetsTheRolesTimeToTheClocksWholeSeconds) {
    // The start is 999 ms into a second, and the steps add up. Step 0 still gives 1700000000, one
    // more millisecond gives 1700000001, then 60 s give 1700000061, and 1500 ms give 1700000062
    // with the half second cut off.
    Platform::FakeClockScope clock(1'700'000'000'999);
    for (int64_t step : {int64_t{0}, int64_t{1}, int64_t{60'000}, int64_t{1'500}}) {
        Platform::Clock::Advance(step);
        SaveIOComponentSystem::Save(*SaveIOComponent::Instance);
        EXPECT_EQ(Role().lastLoginTime, Platform::Clock::UtcMilliseconds() / 1000) << step;
    }
}

} // namespace
