// Perfect start: its gate, its switch, its home in the client scene's store, and the store's
// saved form.
#include "RaceTestSupport.h"

#include "ads/InGameStoreComponent.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "race/PerfectStartComponent.h"
#include "support/ByteBuilder.h"

#include <vector>

using namespace Quarvel;
using namespace RaceTest;
using TestSupport::ByteBuilder;

namespace {

using PerfectStartTest = RaceFixture;

// Looks the component up on each call, so a call after Restart() gives the component of the
// restarted game. The result is dereferenced unchecked: once a test has removed the component, it
// has to ask PerfectStartComponentSystem::Of instead.
InGameStoreComponent& Store(RaceGame& g) { return *g.Client().GetComponent<InGameStoreComponent>(); }
PerfectStartComponent& Perfect(RaceGame& g) { return *PerfectStartComponentSystem::Of(g.Client()); }

// Reads the first parameter of the feature row named by the store config, from the tables in use,
// so the tests follow a changed threshold. The row needs at least one parameter.
int32_t Threshold() { return T().TbFeature.Get(T().TbStoreConfig.PerfectStartFeatureId).Params.front(); }

TEST_F(PerfectStartTest, AFreshStoreHoldsAnOffPerfectStartBehindAClosedGate) {
    ASSERT_NE(Client().GetComponent<InGameStoreComponent>(), nullptr);
    PerfectStartComponent& perfect = Perfect(*this);
    EXPECT_FALSE(PerfectStartComponentSystem::IsUnlock(perfect));
    WrapFeatureComponent* gate = PerfectStartComponentSystem::GetFeature(perfect);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->configId, T().TbStoreConfig.PerfectStartFeatureId);
    EXPECT_FALSE(gate->active) << "a new car is below the gate";
    EXPECT_FALSE(Store(*this).uiMainAdGemFeatureComponent);
    EXPECT_FALSE(Store(*this).uiMainNoAdFeatureComponent);
}

TEST_F(PerfectStartTest, TheGateOpensAtItsThresholdAndOnlyOnce) {
    PerfectStartComponent& perfect = Perfect(*this);
    // Drops what start-up traced, so the exact comparison below sees just the events of these
    // three calls.
    Trace().clear();
    // The return value tells whether this very call opened the gate: false one below the
    // threshold, true exactly on it, and false again above it because the gate is already open.
    EXPECT_FALSE(PerfectStartComponentSystem::Activate(perfect, Threshold() - 1));
    EXPECT_TRUE(PerfectStartComponentSystem::Activate(perfect, Threshold()));
    EXPECT_FALSE(PerfectStartComponentSystem::Activate(perfect, Threshold() + 5)) << "the second activation is silent";
    game.RunFrames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"perfect active"}));
}

TEST_F(PerfectStartTest, TheFeatureSweepOpensTheGateAndTheSeriesGate) {
    DocFeature perfectRow = T().TbFeature.Get(T().TbStoreConfig.PerfectStartFeatureId);
    std::vector<DocFeature> rows = T().TbFeature.DataList();
    // A new car is below the gate, so both thresholds drop to 0 and the sweep can open the gates
    // without the car being raised first.
    for (DocFeature& row : rows)
        if (row.Id == T().TbStoreConfig.PerfectStartFeatureId || row.Id == T().TbRaceConfig.RaceFeatureId) row.Params = {0};
    UseTables({{"tbfeature", Asset(rows)}});
    Trace().clear();
    FeatureHelper::CheckFeature(Client());
    // The second sweep finds both gates open and must publish nothing, which keeps the counts
    // below at 1.
    FeatureHelper::CheckFeature(Client());
    game.RunFrames(1);
    EXPECT_TRUE(PerfectStartComponentSystem::GetFeature(Perfect(*this))->active);
    EXPECT_TRUE(RaceComponentSystem::IsActive(Races()));
    EXPECT_EQ(Count("perfect active"), 1);
    // Holds only if Count compares whole entries, since "perfect active" contains "active" too.
    EXPECT_EQ(Count("active"), 1);
}

TEST_F(PerfectStartTest, IsActiveWaitsForTheFirstShift) {
    PerfectStartComponent& perfect = Perfect(*this);
    GameStatsComponent& stats = *UnitHelper::GetMyGameStats(Client());
    EXPECT_FALSE(PerfectStartComponentSystem::IsActive(perfect));
    // Asserted because the next check would also pass with the gate still closed, and would then
    // say nothing about the missing shift.
    ASSERT_TRUE(PerfectStartComponentSystem::Activate(perfect, Threshold()));
    EXPECT_FALSE(PerfectStartComponentSystem::IsActive(perfect)) << "the gate is open but the player has not shifted";
    GameStatsComponentSystem::SetBool(stats, GameStatsType::HasGear);
    EXPECT_TRUE(PerfectStartComponentSystem::IsActive(perfect));
}

TEST_F(PerfectStartTest, TheSwitchAndTheGateSurviveARestart) {
    ASSERT_TRUE(PerfectStartComponentSystem::Activate(Perfect(*this), Threshold()));
    // Cleared between the activation and the unlock, so the trace shows that turning the switch
    // publishes its own event and no second gate event.
    Trace().clear();
    PerfectStartComponentSystem::Unlock(Perfect(*this));
    game.RunFrames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"perfect unlock"}));
    // Copied as a plain number, because after the restart Perfect() finds the loaded component and
    // the old one can no longer be asked.
    const int64_t id = Perfect(*this).Id;
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Perfect(*this).Id, id) << "the saved one, not a new one";
    EXPECT_TRUE(PerfectStartComponentSystem::IsUnlock(Perfect(*this)));
    EXPECT_TRUE(PerfectStartComponentSystem::GetFeature(Perfect(*this))->active);
    EXPECT_EQ(Count("perfect active"), 0) << "an open gate publishes nothing at the next start";
}

TEST_F(PerfectStartTest, AStoreSavedWithoutAPerfectStartGetsOne) {
    // Taking the component away before the restart produces a save without it; the assertion that
    // follows proves it was gone before loading had to make a new one.
    Store(*this).RemoveComponent<PerfectStartComponent>();
    ASSERT_EQ(PerfectStartComponentSystem::Of(Client()), nullptr);
    ASSERT_TRUE(Restart());
    ASSERT_NE(PerfectStartComponentSystem::Of(Client()), nullptr);
    EXPECT_FALSE(Perfect(*this).isUnlock);
    EXPECT_NE(PerfectStartComponentSystem::GetFeature(Perfect(*this)), nullptr);
}

TEST_F(PerfectStartTest, TheSavedFormsRoundTripByteForByte) {
    // The tags are written out as numbers because a round trip alone would still pass if a tag
    // changed.
    EXPECT_EQ(InGameStoreComponent::SaveTag, 2011);
    EXPECT_EQ(PerfectStartComponent::SaveTag, 2026);
    PerfectStartComponentSystem::Unlock(Perfect(*this));
    const std::vector<uint8_t> perfect = PackHelper::Serialize(Perfect(*this));
    ASSERT_GE(perfect.size(), 1u);
    // The first byte is the member count: one member ahead of the tail checked below, then
    // isUnlock, the children and the id, which makes 4.
    EXPECT_EQ(perfect[0], 4);
    // Only the end of the bytes is spelled out; the member ahead of it is covered by the round
    // trip below.
    const std::vector<uint8_t> tail = ByteBuilder().Bool(true).Null().I64(Perfect(*this).Id).bytes;
    EXPECT_EQ(std::vector<uint8_t>(perfect.end() - static_cast<std::ptrdiff_t>(tail.size()), perfect.end()), tail)
        << "isUnlock, no children, the id";
    const std::vector<uint8_t> store = PackHelper::Serialize(Store(*this));
    ASSERT_GE(store.size(), 1u);
    EXPECT_EQ(store[0], 5);
    // These four members and the one ahead of them give the count of 5 checked above.
    const std::vector<uint8_t> storeTail = ByteBuilder().Raw({255}).Null().I64(Store(*this).Id).Raw({255}).bytes;
    EXPECT_EQ(std::vector<uint8_t>(store.end() - static_cast<std::ptrdiff_t>(storeTail.size()), store.end()), storeTail)
        << "an empty link, no children, the id, an empty link";
    Ref<PerfectStartComponent> perfectBack = PackHelper::Deserialize<PerfectStartComponent>(perfect);
    ASSERT_TRUE(perfectBack);
    // Comparing the bytes of the reloaded copy checks all saved members at once, with no list of
    // fields to keep up to date.
    EXPECT_EQ(PackHelper::Serialize(*perfectBack), perfect);
    perfectBack->Dispose();
    Ref<InGameStoreComponent> storeBack = PackHelper::Deserialize<InGameStoreComponent>(store);
    ASSERT_TRUE(storeBack);
    EXPECT_EQ(PackHelper::Serialize(*storeBack), store);
    storeBack->Dispose();
}

TEST(PerfectStartSaveTest, FewerMembersKeepTheirDefaults) {
    RaceGame g;
    ASSERT_TRUE(g.Start());
    // A count of 2 announces just the first member, null, and isUnlock. The children and the id
    // are absent from the bytes, so Id must stay 0 while isUnlock is read as true.
    const std::vector<uint8_t> bytes = ByteBuilder().Raw({2}).Null().Bool(true).bytes;
    Ref<PerfectStartComponent> back = PackHelper::Deserialize<PerfectStartComponent>(bytes);
    ASSERT_TRUE(back);
    PerfectStartComponent* perfect = back.get();
    EXPECT_TRUE(perfect->isUnlock);
    EXPECT_EQ(perfect->Id, 0);
    back->Dispose();
}

} // namespace
