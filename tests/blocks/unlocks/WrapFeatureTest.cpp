/*
 * Checks a feature gate that opens when a progress value reaches the threshold in its table row
 * and then stays open. The fixture plays the owner: it offers values to the gate and counts an
 * opening effect whenever the gate reports that this very call opened it. The tests follow that
 * count through lower and higher values and through a save and load, and check that a gate with no
 * table row fails on reading it.
 */
#include "../BlocksTestSupport.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Quarvel;

namespace {

using F = WrapFeatureComponentSystem;

class WrapFeatureTest : public BlocksTest::BlocksFixture {
protected:
    // Ids and thresholds are taken from the loaded table rather than written as numbers, so the
    // tests follow changes to its data. The table must have at least one row.
    const DocFeature& FirstRow() const { return TableConfigComponent::Instance->tables->TbFeature.DataList().front(); }

    // The owner's activate operation: the opening effect runs only for the call that opened.
    void OwnerActivate(WrapFeatureComponent& gate, int32_t condition) {
        if (F::ActivateOnCondition(gate, condition)) ++openingEffects;
    }

    int openingEffects = 0;
};

TEST_F(WrapFeatureTest, AGateOpensOnceAndNeverCloses) {
    auto* owner = Scene().AddChild<TestPlayerUnit>();
    auto* gate = owner->AddComponent<WrapFeatureComponent>(FirstRow().Id);
    EXPECT_EQ(gate->configId, FirstRow().Id);
    EXPECT_FALSE(gate->active);
    EXPECT_TRUE(F::CanActivate(*gate));
    // Compares addresses: the gate hands out the table's own row, not a copy.
    EXPECT_EQ(&gate->DocData(), &FirstRow());

    EXPECT_TRUE(F::Activate(*gate));
    EXPECT_TRUE(F::IsActivate(*gate));
    EXPECT_FALSE(F::CanActivate(*gate));
    // False means that this call opened nothing, not that the gate is closed; the flag is still
    // true.
    EXPECT_FALSE(F::Activate(*gate));
    EXPECT_TRUE(gate->active);
}

TEST_F(WrapFeatureTest, TheThresholdOpensTheGateAndALowerValueDoesNot) {
    // The first parameter is the threshold, and reaching it exactly is enough. A row without
    // parameters would throw here.
    const int32_t threshold = FirstRow().Params.at(0);
    auto* gate = Scene().AddChild<TestPlayerUnit>()->AddComponent<WrapFeatureComponent>(FirstRow().Id);

    OwnerActivate(*gate, threshold - 1);
    EXPECT_FALSE(gate->active);
    EXPECT_EQ(openingEffects, 0);
    OwnerActivate(*gate, threshold);
    EXPECT_TRUE(gate->active);
    EXPECT_EQ(openingEffects, 1);
    // A weaker part later offers less: the gate stays open, the effect does not run again.
    OwnerActivate(*gate, threshold - 1);
    OwnerActivate(*gate, threshold + 5);
    EXPECT_TRUE(gate->active);
    EXPECT_EQ(openingEffects, 1);
}

TEST_F(WrapFeatureTest, AnOpenGateStaysOpenAcrossSaveAndLoad) {
    auto* owner = Scene().AddChild<TestPlayerUnit>();
    auto* gate = owner->AddComponent<WrapFeatureComponent>(FirstRow().Id);
    OwnerActivate(*gate, FirstRow().Params.at(0));
    ASSERT_EQ(openingEffects, 1);

    // The bytes are taken while the owner is still alive, since it is disposed before the copy is
    // read back.
    std::vector<uint8_t> bytes = PackHelper::Serialize(*owner);
    owner->Dispose();
    Ref<TestPlayerUnit> loaded = PackHelper::Deserialize<TestPlayerUnit>(bytes);
    ASSERT_TRUE(loaded);
    Scene().AddChild(*loaded);
    auto* back = loaded->GetComponent<WrapFeatureComponent>();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, gate);
    EXPECT_EQ(back->configId, FirstRow().Id);
    EXPECT_TRUE(back->active); // the deserialize system keeps it

    // The start-up sweep offers the progress again: nothing reopens.
    OwnerActivate(*back, FirstRow().Params.at(0));
    // The value reaches the threshold again, but the loaded gate was already open, so the count
    // stays at 1.
    EXPECT_EQ(openingEffects, 1);
    EXPECT_TRUE(back->active);
}

TEST_F(WrapFeatureTest, AMissingRowFailsWhenItIsRead) {
    // Creating a gate with an id that has no row doesn't throw; the lookup waits until the row is
    // needed.
    auto* gate = Scene().AddChild<TestPlayerUnit>()->AddComponent<WrapFeatureComponent>(
        std::numeric_limits<int32_t>::max());
    EXPECT_THROW(gate->DocData(), TableKeyNotFound);
    // The row is read before the flag is written, so a failed lookup leaves the gate closed.
    EXPECT_THROW(F::ActivateOnCondition(*gate, 1000), TableKeyNotFound);
    EXPECT_FALSE(gate->active);
}

} // namespace
