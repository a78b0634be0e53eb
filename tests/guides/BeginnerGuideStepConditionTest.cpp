// The conditions of the nine steps of the shipped guide, met and not met, and what a missing
// cell, slot, part row or car and a short parameter list do to them.
#include "BeginnerGuideFixture.h"

#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "world/IdleInComeComponent.h"
#include "support/TableAssets.h"
#include "world/WorldComponent.h"

#include <functional>

using namespace Quarvel;
using namespace GuideTest;

namespace {

// Tests each step's condition on its own, without starting the guide. Met hands one step to
// BeginnerGuideStepSystem::Check, and the helpers put the board, the statistics flags, the income
// level or the car into the state that step looks at. The table test builds a fresh game for each
// row, because parts, flags and levels would otherwise carry over and meet a later case. The other
// two tests swap in edited step rows to see how bad ids and short parameter lists are answered.
class BeginnerGuideStepConditionTest : public BeginnerGuideFixture {
public:
    bool Met(int32_t stepId) { return BeginnerGuideStepSystem::Check(Step(stepId)); }
    Unit* Car() { return GarageSpotComponentSystem::GetUnit(*Player().GetComponent<GarageSpotComponent>()); }
    // Both the car and the slot are dereferenced unchecked, so call this only while the player has
    // a car with that slot.
    EquipSlot& Slot(EquipmentType type) { return *EquipmentSlotComponentSystem::Get(*Car()->GetComponent<EquipmentComponent>(), type); }
    // Drops the part from the cell onto the car's slot of its kind, as the player's drag does.
    void Fit(int32_t cellId, EquipmentType type) {
        // The part must already lie in the cell, so callers Put it first. One frame runs after the
        // drop before the condition is read.
        EquipmentHelper::OnDrop(Slot(type), Cell(cellId));
        Frames(1);
    }
    IdleInComeComponent& InCome() { return *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(Current())); }
};

// arrange is called on a game built just before it, so each row lists everything its case needs.
struct ConditionCase {
    const char* what;
    int32_t step;
    std::function<void(BeginnerGuideStepConditionTest&)> arrange;
    bool met;
};

TEST_F(BeginnerGuideStepConditionTest, EachStepIsMetByItsOwnStateOnly) {
    using F = BeginnerGuideStepConditionTest;
    const ConditionCase cases[] = {
        {"step 1, an empty board", 1, [](F&) {}, false},
        {"step 1, another part", 1, [](F& f) { f.Put(3, 2001); }, false},
        {"step 1, its part in any cell, put there before", 1, [](F& f) { f.Put(4, 1001); }, true},
        {"step 2, nothing fitted yet", 2, [](F&) {}, false},
        {"step 2, a part went into a slot", 2, [](F& f) { f.SetFlag(GameStatsType::HasEquipWeapon); }, true},
        {"step 3, no speed-up yet", 3, [](F& f) { f.SetFlag(GameStatsType::HasEquipWeapon); }, false},
        {"step 3, the speed-up finished", 3, [](F& f) { f.SetFlag(GameStatsType::HasFinishSpeedUp); }, true},
        {"step 4, income level 1", 4, [](F&) {}, false},
        {"step 4, income level 2", 4, [](F& f) { f.InCome().levelUpCount += 1, IdleInComeComponentSystem::DoLevelUp(f.InCome()); }, true},
        {"step 4, no world", 4, [](F& f) { WorldComponentSystem::Of(f.Current())->Dispose(); }, false},
        {"step 5, its part in another cell", 5, [](F& f) { f.Put(2, 1001); }, false},
        {"step 5, another part in its cell", 5, [](F& f) { f.Put(1, 1002); }, false},
        {"step 5, its part in its cell", 5, [](F& f) { f.Put(1, 1001); }, true},
        {"step 6, its part in cell 1", 6, [](F& f) { f.Put(1, 1001); }, false},
        {"step 6, its part in its cell", 6, [](F& f) { f.Put(2, 1001); }, true},
        {"step 7, the part never got", 7, [](F&) {}, false},
        {"step 7, the part got once", 7,
         [](F& f) { GameStatsComponentSystem::SetExist(*f.Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 1002); },
         true},
        {"step 8, always", 8, [](F&) {}, true},
        {"step 9, the part on the board", 9, [](F& f) { f.Put(1, 1002); }, false},
        {"step 9, the part fitted", 9, [](F& f) { f.Put(1, 1002), f.Fit(1, EquipmentType::Frame); }, true},
        {"step 9, the part fitted and no car", 9,
         [](F& f) { f.Put(1, 1002), f.Fit(1, EquipmentType::Frame), f.Player().GetComponent<GarageSpotComponent>()->unitId = 0; }, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(TestSupport::ShippedAssets());
        c.arrange(*this);
        EXPECT_EQ(Met(c.step), c.met);
        EXPECT_FALSE(Step(c.step).isComplete) << "a test outside a run completes nothing";
    }
}

TEST_F(BeginnerGuideStepConditionTest, RowsNamingNothingThatExistsAreNeverMet) {
    // The rows are indexed from 0, so rows[4] is step 5. The parameter order differs between
    // steps: step 1 reads the part and then the cell, step 5 the cell and then the part.
    Fresh(StepRows([](std::vector<DocBeginnerGuideStep>& rows) {
        rows[0].Params = {9999, 1}; // no such part anywhere
        rows[4].Params = {99, 1001}; // no such cell
        rows[8].Params = {9999};     // a part without a row
    }));
    // With the shipped rows this part would meet both step 1 and step 5, so their failures below
    // come from the edited ids and not from an empty board.
    Put(1, 1001);
    SetFlag(GameStatsType::HasEquipWeapon);
    EXPECT_FALSE(Met(1));
    EXPECT_FALSE(Met(5));
    EXPECT_FALSE(Met(9));
    // A slot that is not there: the car loses its frame slot.
    Fresh(TestSupport::ShippedAssets());
    Put(1, 1002);
    Fit(1, EquipmentType::Frame);
    // Asserted first so that the failure after the slot is disposed can only come from the missing
    // slot.
    ASSERT_TRUE(Met(9));
    Slot(EquipmentType::Frame).Dispose();
    EXPECT_FALSE(Met(9));
}

TEST_F(BeginnerGuideStepConditionTest, AShortParameterListIsAnErrorNamingStepAndIndexAndIsNotMet) {
    Fresh(StepRows([](std::vector<DocBeginnerGuideStep>& rows) {
        rows[4].Params = {1}; // step 5 reads two
        rows[6].Params = {};  // step 7 reads its part first
    }));
    Put(1, 1001);
    EXPECT_FALSE(Met(5));
    EXPECT_FALSE(Met(7));
    // Each of the two short rows logs one error. Step 5 has its cell at index 0 and fails at index
    // 1, while step 7 fails at index 0 because its list is empty.
    expectedErrors = 2;
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step 5 (BG1001_Step5) reads Params[1], and the row has 1"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "step 7 (BG1001_Step7) reads Params[0], and the row has 0"), 1);
}

} // namespace
