// The feature sweep: every registered gate owner is offered the progress in gate order, gates open
// once, a broken gate is logged and passed over, and a gate without an owner waits for one.
#include "../TimerBlocksFixture.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace SweepTest {

// The sweep finds its gate owners and value sources through the registry by type, so the tests
// talk to them through the one State behind Sweep(). CheckFeature reads the merge and equip levels
// from the two sources and calls Check on the owners; each notes the offer, tries its gate's
// component and notes an opening. The state outlives a test, so SetUp and TearDown both reset it.
// Tests set the levels, sweep, and compare opened and offered.
struct State {
    // Index 0 stays empty because gate numbers begin at 1. The pointers do not own their
    // components, so a test that disposes a holder must put a new pointer here before the next
    // sweep.
    std::array<Quarvel::WrapFeatureComponent*, Quarvel::FeatureGateCount + 1> gates{}; // by gate number
    std::vector<int> opened;                 // gates in the order they opened
    std::vector<std::pair<int, int>> offered; // (gate, value) in the order offered
    int32_t mergeLevel = 0;
    int32_t equipLevel = 0;
    std::vector<Quarvel::Entity*> unitsSeen;
    // 0 matches no gate, so by default no owner throws.
    int failGate = 0; // this gate's owner throws as a broken row would
};
inline State& Sweep() {
    static State state;
    return state;
}

template <int G>
class TestGateOwner final : public Quarvel::IFeatureGateOwner {
public:
    void Check(const Quarvel::FeatureSweep&, int32_t value) override {
        // The offer is noted before the possible throw, so a failing gate still counts as offered.
        Sweep().offered.emplace_back(G, value);
        if (G == Sweep().failGate) throw std::out_of_range("TbFeature has no row 999");
        Quarvel::WrapFeatureComponent* gate = Sweep().gates[G];
        // The tap speed-up is offered the chapter component, not a number; its row opens at 0.
        if (gate != nullptr && Quarvel::WrapFeatureComponentSystem::ActivateOnCondition(*gate, value))
            Sweep().opened.push_back(G);
    }
};

class TestMergeLevel final : public Quarvel::IFeatureSweepValue {
public:
    int32_t Get(Quarvel::EntityScene&, Quarvel::Entity* unit) override {
        // Keeps the entity the sweep passed in, so a test can check that it was the player.
        Sweep().unitsSeen.push_back(unit);
        return Sweep().mergeLevel;
    }
};
class TestEquipLevel final : public Quarvel::IFeatureSweepValue {
public:
    int32_t Get(Quarvel::EntityScene&, Quarvel::Entity*) override { return Sweep().equipLevel; }
};
// It gets registered as a gate owner below without having the interface for it.
class NotAnOwner final : public Quarvel::Object {};

} // namespace SweepTest

using namespace Quarvel;
using namespace TimeBlocksTest;
using SweepTest::Sweep;

namespace {

// Row g + 100 is the gate g's row; its threshold is Thresholds[g].
constexpr std::array<int32_t, FeatureGateCount + 1> Thresholds{0, 3, 0, 2, 2, 2, 2, 4, 3, 5, 3, 6, 4, 2, 5, 6, 8};

// The sequence counts from 0 and the gates from 1, hence the G + 1 on both the owner and its gate.
template <int... G>
void RegisterOwners(TypeRegistry& r, std::integer_sequence<int, G...>) {
    (r.Attribute<FeatureGateOwnerAttribute, SweepTest::TestGateOwner<G + 1>>(static_cast<FeatureGate>(G + 1)), ...);
}

class FeatureSweepTest : public TimeBlocksFixture {
protected:
    void SetUp() override {
        TimeBlocksFixture::SetUp();
        Sweep() = {};
        std::vector<DocFeature> rows;
        for (int g = 1; g <= FeatureGateCount; ++g) {
            DocFeature row;
            row.Id = 100 + g;
            // Gate 7, for example, gets row 107 with the threshold 4.
            row.Params = {Thresholds[g]};
            rows.push_back(row);
        }
        // The rows come first, since the components below are added by row id.
        UseRows("tbfeature", rows);
        NewPlayer();
        for (int g = 1; g <= FeatureGateCount; ++g)
            Sweep().gates[g] = Scene().AddChild<TestPlayerUnit>()->AddComponent<WrapFeatureComponent>(100 + g);
    }
    void TearDown() override {
        Sweep() = {};
        TimeBlocksFixture::TearDown();
    }
    void RegisterBeforeGame(TypeRegistry& r) override {
        r.Attribute<FeatureSweepValueAttribute, SweepTest::TestMergeLevel>(FeatureSweepValue::MergeLevel);
        r.Attribute<FeatureSweepValueAttribute, SweepTest::TestEquipLevel>(FeatureSweepValue::EquipLevel);
    }
    void RegisterTestTypes(TypeRegistry& r) override { RegisterOwners(r, std::make_integer_sequence<int, FeatureGateCount>{}); }
    // The gates a sweep with these values finds at or above their thresholds, in gate order.
    static std::vector<int> GatesAtOrBelow(int32_t merge, int32_t equip) {
        // Gate 1 is measured against merge, gate 2 against 0 and the others against equip. For
        // merge 3 and equip 4 this leaves out gates 9, 11, 14, 15 and 16, whose thresholds are 5
        // or more.
        std::vector<int> open;
        for (int g = 1; g <= FeatureGateCount; ++g)
            if (Thresholds[g] <= (g == 1 ? merge : g == 2 ? 0 : equip)) open.push_back(g);
        return open;
    }
    static std::vector<int> Without(std::vector<int> all, const std::vector<int>& gone) {
        // Taking the gates of an earlier sweep from those of a later one leaves the newly opened
        // ones.
        std::erase_if(all, [&](int g) { return std::find(gone.begin(), gone.end(), g) != gone.end(); });
        return all;
    }
};

TEST_F(FeatureSweepTest, GatesOpenInSweepOrderAndOnlyOnce) {
    Sweep().mergeLevel = 3;
    Sweep().equipLevel = 4;
    FeatureHelper::CheckFeature(Scene());
    EXPECT_EQ(Sweep().opened, GatesAtOrBelow(3, 4));
    ASSERT_EQ(Sweep().offered.size(), 16u);
    for (int g = 1; g <= FeatureGateCount; ++g) {
        EXPECT_EQ(Sweep().offered[g - 1].first, g);
        EXPECT_EQ(Sweep().offered[g - 1].second, g == 1 ? 3 : g == 2 ? 0 : 4) << "gate " << g;
    }
    // One entry for one sweep: the merge level is asked once and not again for each gate.
    EXPECT_EQ(Sweep().unitsSeen, std::vector<Entity*>{player});

    // Only opened is cleared. offered keeps growing, so it is not compared after the first sweep.
    Sweep().opened.clear();
    FeatureHelper::CheckFeature(Scene());
    EXPECT_TRUE(Sweep().opened.empty()) << "the same progress opens nothing twice";

    Sweep().equipLevel = 8;
    FeatureHelper::CheckFeature(Scene());
    // Raising the equip level from 4 to 8 adds exactly gates 9, 11, 14, 15 and 16.
    EXPECT_EQ(Sweep().opened, Without(GatesAtOrBelow(3, 8), GatesAtOrBelow(3, 4)));

    // A weaker part lowers the level; every open gate stays open.
    Sweep().opened.clear();
    Sweep().equipLevel = 0;
    FeatureHelper::CheckFeature(Scene());
    EXPECT_TRUE(Sweep().opened.empty());
    for (int g = 1; g <= FeatureGateCount; ++g) EXPECT_TRUE(Sweep().gates[g]->active) << "gate " << g;
}

TEST_F(FeatureSweepTest, WithNoCarOnlyGatesOfThresholdZeroOpen) {
    // The equip level stays at 0 after the reset, and 1 is below gate 1's threshold of 3.
    Sweep().mergeLevel = 1;
    FeatureHelper::CheckFeature(Scene());
    EXPECT_EQ(Sweep().opened, std::vector<int>{2});
}

TEST_F(FeatureSweepTest, ABrokenGateIsLoggedAndTheGatesAfterItAreStillOffered) {
    // Gate 5 has the threshold 2 and would open at level 8, so only the throw can keep it shut.
    Sweep().failGate = 5;
    Sweep().mergeLevel = 3;
    Sweep().equipLevel = 8;
    FeatureHelper::CheckFeature(Scene());
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "no row 999"), 1);
    // All sixteen offers are made, the failing one included.
    EXPECT_EQ(Sweep().offered.size(), 16u);
    std::vector<int> expected = GatesAtOrBelow(3, 8);
    std::erase(expected, 5);
    EXPECT_EQ(Sweep().opened, expected);
    EXPECT_FALSE(Sweep().gates[5]->active);
}

TEST_F(FeatureSweepTest, AnOpenedGateStaysOpenAfterALoadAndOpensNothingAgain) {
    Sweep().mergeLevel = 3;
    Sweep().equipLevel = 8;
    FeatureHelper::CheckFeature(Scene());
    // The holder is reached through the component, because gates is the only place that keeps
    // track of it.
    Entity* holder = Sweep().gates[7]->Parent();
    Bytes bytes = PackHelper::Serialize(static_cast<TestPlayerUnit&>(*holder));
    holder->Dispose();
    Ref<TestPlayerUnit> back = PackHelper::Deserialize<TestPlayerUnit>(bytes);
    Scene().AddChild(*back);
    // The old pointer died with its holder, and the owner of gate 7 would use it in the next
    // sweep.
    Sweep().gates[7] = back->GetComponent<WrapFeatureComponent>();
    ASSERT_NE(Sweep().gates[7], nullptr);
    EXPECT_TRUE(Sweep().gates[7]->active);
    Sweep().opened.clear();
    // Level 8 still meets gate 7's threshold of 4, so it is the loaded active flag that prevents a
    // second opening.
    FeatureHelper::CheckFeature(Scene());
    EXPECT_TRUE(Sweep().opened.empty());
}

// A start-up whose subsystems registered only some owners (in any order), and a class that is no
// owner at all.
class FeatureSweepPartTest : public FeatureSweepTest {
protected:
    void RegisterBeforeGame(TypeRegistry& r) override {
        // Replaces the registration of the base fixture, so here the merge level has no source.
        r.Attribute<FeatureSweepValueAttribute, SweepTest::TestEquipLevel>(FeatureSweepValue::EquipLevel);
    }
    void RegisterTestTypes(TypeRegistry& r) override {
        // Gate 12 is registered before gate 4 on purpose: the sweep has to sort by gate number
        // itself.
        r.Attribute<FeatureGateOwnerAttribute, SweepTest::TestGateOwner<12>>(FeatureGate::Chapter);
        r.Attribute<FeatureGateOwnerAttribute, SweepTest::NotAnOwner>(FeatureGate::Race);
        r.Attribute<FeatureGateOwnerAttribute, SweepTest::TestGateOwner<4>>(FeatureGate::GarageSpot);
    }
};

TEST_F(FeatureSweepPartTest, OnlyRegisteredOwnersAreOfferedTheProgressInGateOrder) {
    Sweep().mergeLevel = 9; // the test registers no source for it
    Sweep().equipLevel = 8;
    // The sweep has to work without a player as well.
    DropPlayer();
    FeatureHelper::CheckFeature(Scene());
    // Level 8 meets both thresholds, 2 for gate 4 and 4 for gate 12. The class that is no owner
    // costs one logged error and does not stop the others.
    EXPECT_EQ(Sweep().offered, (std::vector<std::pair<int, int>>{{4, 8}, {12, 8}}));
    EXPECT_EQ(Sweep().opened, (std::vector<int>{4, 12}));
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "is not an IFeatureGateOwner"), 1);
    // The merge level of 9 is above the threshold of 3, but no owner is registered for gate 1, so
    // it stays closed.
    EXPECT_FALSE(Sweep().gates[1]->active);
}

} // namespace
