// The shipped guide on a fresh save, played through: the trigger calls as the windows make them
// and the player's own actions on the board, the car and the income, to its end.
#include "BeginnerGuideFixture.h"

#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

using namespace Quarvel;
using namespace GuideTest;

namespace {

class BeginnerGuideChainTest : public BeginnerGuideFixture {
public:
    int32_t Due() { return Guide().currentId; }
    int32_t PartIn(int32_t cellId) { return Cell(cellId).item ? Cell(cellId).item->configId : 0; }
    EquipSlot& Frame() {
        Unit* car = GarageSpotComponentSystem::GetUnit(*Player().GetComponent<GarageSpotComponent>());
        return *EquipmentSlotComponentSystem::Get(*car->GetComponent<EquipmentComponent>(), EquipmentType::Frame);
    }
    // A tap on the draw button: the board's first empty cell gets a part.
    void Draw() {
        auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(Board());
        ASSERT_TRUE(found);
        MergeHelper::DrawItem(Ref<MergeGrid>(*grid)).Coroutine();
        Frames(30);
    }
    void FitFrom(int32_t cellId) {
        EquipmentHelper::OnDrop(Frame(), Cell(cellId));
        Frames(30);
    }
    float Exp() { return MergeLevelComponentSystem::Level(Level()).exp; }
};

TEST_F(BeginnerGuideChainTest, TheShippedChainEndsCompleteDrivenByThePlayersActions) {
    ASSERT_EQ(Frame().GetItem(), nullptr) << "a new car has an empty frame slot";
    StartGuide(); // the merge window's first show
    EXPECT_EQ(Trace(), (Strings{"show 1"}));

    const float exp = Exp();
    const int32_t level = MergeLevelComponentSystem::GetCurrentLevel(Level());
    Draw();
    EXPECT_EQ(PartIn(1), 1001) << "the guide's part, whatever the draw level";
    EXPECT_EQ(Exp(), exp) << "and no experience";
    EXPECT_EQ(Due(), 2) << "the draw's own event met step 1";

    FitFrom(1);
    ASSERT_NE(Frame().GetItem(), nullptr);
    EXPECT_EQ(Frame().GetItem()->configId, 1001);
    Trigger(); // the slot's add event
    EXPECT_EQ(Due(), 3);

    SetFlag(GameStatsType::HasFinishSpeedUp); // the dialog's tap bar filled up
    Trigger();
    Frames(120);
    EXPECT_EQ(Due(), 4);

    NumericHelper::GetMyCurrency(Client()).Money(1e6);
    IdleInComeComponent& income = *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(Current()));
    ASSERT_TRUE(IdleInComeComponentSystem::LevelUp(income));
    Trigger(); // the level-up event
    EXPECT_EQ(Due(), 5);

    Draw();
    EXPECT_EQ(PartIn(1), 1001);
    EXPECT_EQ(Exp(), exp);
    EXPECT_EQ(Due(), 6);
    Draw();
    EXPECT_EQ(PartIn(2), 1001);
    EXPECT_EQ(Due(), 7);
    EXPECT_GT(MergeLevelComponentSystem::GetCurrentLevel(Level()), level) << "step 6's draw pays its experience";
    EXPECT_TRUE(MergeLevelRewardComponentSystem::IsActive(*Board().GetComponent<MergeLevelRewardComponent>()))
        << "the new-part reward is open before the merge";
    EXPECT_FALSE(Board().exchangeDrawItemId.has_value());

    MergeHelper::OnDrop(R(1), R(2)).Coroutine(); // the drag of one part onto the other
    Frames(60);
    EXPECT_TRUE(PartIn(1) == 1002 || PartIn(2) == 1002);
    EXPECT_EQ(Due(), 8) << "the new-part event met step 7";

    Trigger(); // the new-part window's hide after its reward is taken
    EXPECT_EQ(Due(), 9);

    FitFrom(PartIn(1) == 1002 ? 1 : 2);
    EXPECT_EQ(Frame().GetItem()->configId, 1002);
    Trigger();
    EXPECT_TRUE(Guide().isComplete);
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    EXPECT_EQ(Trace().size(), 18u);
    EXPECT_EQ(Trace().back(), "hide 9");
    EXPECT_FALSE(Board().exchangeDrawItemId.has_value());
    EXPECT_FALSE(Level().exchangeAddExp.has_value());

    Reboot();
    EXPECT_TRUE(Guide().isComplete);
    Trigger();
    EXPECT_TRUE(Trace().empty());
}

} // namespace
