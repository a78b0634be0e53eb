// The offline revenue on the fake clock: how much time away pays, the gate, a clock set back, the
// claims, and the waiting reward across a restart and in its saved record.
#include "WorldTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/DBHelper.h"
#include "core/LoginHelper.h"
#include "core/PackHelper.h"
#include "core/RoleComponent.h"
#include "core/Root.h"
#include "core/TimeInfo.h"
#include "support/ByteBuilder.h"
#include "world/OfflineRevenueComponent.h"

#include <cmath>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {

using O = OfflineRevenueComponentSystem;

// Each test gets a configuration with round numbers: a full period away pays an income of 2 times
// the factor 30, which is 60. The revenue component lives on the root scene and not on the
// client's, so it outlasts a logout.
class OfflineRevenueTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldTest::WorldFixture::SetUp();
        // 60 s periods, a 2 h cap, factor 30, 3x by advert; an income of 2 a second.
        Fresh(WorldTest::OfflineConfig(
            [](OfflineRevenueConfig& c) {
                // The cap is a whole number of periods: 7200 / 60 = 120, worth 7200 in money.
                c.OfflineRevenueCalDuration = 60;
                c.OfflineRevenueMaxDuration = 7200;
                c.OfflineRevenueMul = 30;
                c.OfflineRevenueAdMul = 3;
            },
            [](DocIdleConfig& c) { c.InComeLevelZeroValue = 2; }));
        // The expected rewards below rest on this income, so a different one ends the set-up here.
        ASSERT_EQ(NumericHelper::GetInCome(Client()), 2.0);
    }
    EntityScene& RootScene() { return *Root::Instance()->EntityScene(); }
    OfflineRevenueComponent& Offline() {
        // Created on first use and again after a restart, when the saved record is read back if
        // there is one.
        if (O::Current() == nullptr) DBHelper::QueryOrCreate<OfflineRevenueComponent>(RootScene());
        return *O::Current();
    }
    // Far above the sum of 3 that the shipped gate asks for.
    void OpenGate() { O::Activate(Offline(), 1000); }
    // The last save `seconds` ago.
    void AwayFor(int64_t seconds) {
        // A negative number of seconds puts the last save into the future, as after a clock set
        // back.
        RootScene().GetComponent<RoleComponent>()->lastLoginTime = TimeHelper::ClientNowSeconds() - seconds;
    }
};

TEST_F(OfflineRevenueTest, WholePeriodsAwayUpToTheCapPay) {
    OpenGate();
    struct Case {
        int64_t away;
        double reward;
    };
    // Only whole periods count: 59 s hold none, and 150 s hold two, so the remaining 30 s pay
    // nothing. Ten hours are cut to the cap of 2 h.
    const std::vector<Case> cases = {{59, 0}, {60, 60}, {150, 120}, {7200, 7200}, {36000, 7200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        // A waiting reward is returned as it is, so it has to be cleared or the next case would
        // read the amount of the previous one.
        Offline().cacheRewardValue = 0;
        AwayFor(c.away);
        EXPECT_EQ(O::GetRewardValue(Offline()), c.reward);
        EXPECT_EQ(O::GetAdRewardValue(Offline()), 3 * c.reward);
    }
}

TEST_F(OfflineRevenueTest, AClosedGateComputesNothing) {
    AwayFor(36000);
    EXPECT_FALSE(O::IsActivate(Offline()));
    EXPECT_EQ(O::GetRewardValue(Offline()), 0);
    O::Activate(Offline(), 2);
    EXPECT_FALSE(O::IsActivate(Offline())) << "the shipped gate opens at a base-level sum of 3";
    O::Activate(Offline(), 3);
    // The time away is still the one set at the start: a check behind a closed gate does not use
    // it up.
    EXPECT_EQ(O::GetRewardValue(Offline()), 7200);
}

TEST_F(OfflineRevenueTest, AClockSetBackPaysNothingAndTheNextCheckComputesAgain) {
    OpenGate();
    AwayFor(-600);
    EXPECT_EQ(O::GetRewardValue(Offline()), 0);
    // A result of 0 is not held as a waiting reward, which is why this check computes again.
    AwayFor(120);
    EXPECT_EQ(O::GetRewardValue(Offline()), 120);
}

TEST_F(OfflineRevenueTest, AWaitingRewardNeitherGrowsNorIsRecomputedUntilClaimed) {
    OpenGate();
    AwayFor(150);
    ASSERT_EQ(O::GetRewardValue(Offline()), 120);
    // Computed afresh, this absence would pay 7200; the waiting 120 shows that it is not looked
    // at.
    AwayFor(7200);
    EXPECT_EQ(O::GetRewardValue(Offline()), 120);
    const double before = Money();
    O::ClaimReward(Offline());
    EXPECT_EQ(Money(), before + 120);
    EXPECT_EQ(Offline().cacheRewardValue, 0);
    EXPECT_EQ(O::GetRewardValue(Offline()), 7200) << "claimed: the next check computes afresh";
    O::ClaimAdReward(Offline());
    // The advert claim pays three times the waiting 7200, which is 21600, and clears it like the
    // plain claim.
    EXPECT_EQ(Money(), before + 120 + 21600);
    EXPECT_EQ(Offline().cacheRewardValue, 0);
}

TEST_F(OfflineRevenueTest, AnUntakenRewardComesBackUnchangedAfterARestart) {
    OpenGate();
    AwayFor(150);
    ASSERT_EQ(O::GetRewardValue(Offline()), 120);
    Reboot();
    // The longer absence would pay 7200, so 120 can only be the amount that was saved.
    AwayFor(36000);
    EXPECT_TRUE(O::IsActivate(Offline())) << "the gate stays open";
    EXPECT_EQ(O::GetRewardValue(Offline()), 120);
}

TEST_F(OfflineRevenueTest, ADamagedSavedAmountIsDroppedWithAnError) {
    OpenGate();
    AwayFor(150);
    for (double damaged : {std::nan(""), -5.0}) {
        Offline().cacheRewardValue = damaged;
        // The restart saves the damaged amount and loads it again; the check happens on loading.
        Reboot();
        EXPECT_EQ(Offline().cacheRewardValue, 0);
        // Each damaged load logs one error, which is announced to the fixture.
        ++expectedErrors;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
}

TEST_F(OfflineRevenueTest, WithoutAClientSceneNothingIsShownAndTheRewardWaits) {
    OpenGate();
    AwayFor(150);
    ASSERT_EQ(O::GetRewardValue(Offline()), 120);
    client->Dispose(); // logged out: the root scene lives on
    // The fixture's reference is dropped too, so it no longer refers to the disposed scene.
    client = nullptr;
    ASSERT_EQ(ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone), nullptr);
    KivTask<> shown = UIOfflineIncomeHelper::ShowOfflineIncome(Ref<EntityScene>(RootScene()));
    // No frame runs in between, so the call has to finish at once instead of waiting for a client
    // scene.
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    EXPECT_EQ(Offline().cacheRewardValue, 120);
}

TEST_F(OfflineRevenueTest, TheSavedRecordHoldsTheGateAndTheAmount) {
    OpenGate();
    AwayFor(150);
    // Called for its effect: it computes the 120 and stores it in the component, to be saved
    // below.
    O::GetRewardValue(Offline());
    OfflineRevenueComponent& offline = Offline();
    ByteBuilder expected;
    expected.Raw({4}).I32(1);
    // The gate is a nested record with its open flag, and the amount follows as a double. Both
    // carry the component's id, which differs from run to run and is therefore read from it.
    expected.Tag(1005, 5).Null().I32(11).Null().I64(offline.Id).Bool(true);
    expected.Null().I64(offline.Id).F64(120);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(offline);
    EXPECT_EQ(bytes, expected.bytes);
    Ref<OfflineRevenueComponent> back = PackHelper::Deserialize<OfflineRevenueComponent>(bytes);
    // Writing the loaded object again and comparing the bytes covers each saved field without
    // naming it.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
}

} // namespace
