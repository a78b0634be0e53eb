// Parts reaching the car: board parts dropped on a slot (merge or swap) and store parts fitted
// and taken off, with what each publishes and where every part ends up.
#include "../EquipmentTestSupport.h"

#include "blocks/values/GameStatsComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/Game.h"
#include "merge/ItemStashComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using CarsTest::EquipmentFixture;

namespace {

using Lines = std::vector<std::string>;

// Adds the two dynamic event singletons to the equipment fixture and registers the player with the
// bus. The tests then drop or fit parts through EquipmentHelper and compare slot, cell, stash and
// the recorded event trace.
class EquipmentDropTest : public EquipmentFixture {
protected:
    void SetUp() override {
        EquipmentFixture::SetUp();
        // Start-up adds the dynamic bus; the running beginner-guide step listens on it.
        if (DynamicEventSystem::Instance() == nullptr) Game::AddSingleton<DynamicEventSystem>();
        if (DynamicEventTypeSystem::Instance() == nullptr) Game::AddSingleton<DynamicEventTypeSystem>();
        // Has to follow the singleton setup above, since it goes through the bus instance.
        DynamicEventSystem::Instance()->RegisterEntity(*player);
    }
    // The flag lives in the player's stats and not on the car, so fitting out a new car does not
    // clear it.
    bool HasEquipWeapon() {
        return GameStatsComponentSystem::GetBool(*player->GetComponent<GameStatsComponent>(), GameStatsType::HasEquipWeapon);
    }
    ItemStashComponent& Stash() { return *Board().GetComponent<ItemStashComponent>(); }
};

TEST_F(EquipmentDropTest, ABoardDropMergesSwapsOrChangesNothing) {
    struct Case {
        const char* what;
        int32_t fitted; // 0: empty slot
        int32_t dragged;
        int32_t slotAfter, cellAfter;
        double priceAfter; // of the slot's part
        bool merged;       // both old parts disposed
        Lines trace;       // with "<cell>" for the cell's id
        bool flag;         // HasEquipWeapon set
        int errors;
    };
    // A swap puts the dragged part in the slot with its own price of 7, and the old part goes to
    // the cell. A merge disposes both parts and adds their prices, 5 + 7 = 12, and publishes a
    // merge event only. Where no merge is possible, both parts stay where they were and the slot
    // still shows 5. The first number in a trace line is the slot kind, 0 for the frame.
    const Case cases[] = {
        {"empty slot", 0, 1003, 1003, 0, 7, false, {"dynamic add 0", "exchange 0 <cell>"}, true, 0},
        {"another id", 1002, 1005, 1005, 1002, 7, false, {"dynamic add 0", "exchange 0 <cell>"}, true, 0},
        {"same id, merge row", 1004, 1004, 1005, 0, 12, true, {"merge 0 <cell>"}, false, 0},
        {"same id, top of its line", 1012, 1012, 1012, 1012, 5, false, {}, false, 0},
        {"same id, result of another kind", CarsTest::CrossKindPartId, CarsTest::CrossKindPartId,
         CarsTest::CrossKindPartId, CarsTest::CrossKindPartId, 5, false, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own car, so a part fitted by one row cannot turn up in the slot of the
        // next.
        Unit* unit = NewCar();
        const EquipmentType kind = KindOf(c.dragged);
        Item* fitted = c.fitted != 0 ? &Fit(c.fitted, unit, 5) : nullptr;
        MergeGrid& cell = CellWith(c.dragged, 7);
        // Taken before the drop, because afterwards the cell may be empty or hold the part from
        // the slot.
        Item* dragged = cell.item.get();
        // An earlier row may have set the flag, and the merge row expects to find it unset.
        GameStatsComponentSystem::ResetBool(*player->GetComponent<GameStatsComponent>(), GameStatsType::HasEquipWeapon);
        CarsTest::Trace().clear();
        log.Clear();
        // Counted after the row's parts are placed, so a difference after the drop would mean a
        // part left without an owner.
        const int loose = LooseParts();

        EquipmentHelper::OnDrop(Slot(kind, unit), cell);

        EXPECT_EQ(FittedId(kind, unit), c.slotAfter);
        EXPECT_EQ(CellPartId(cell), c.cellAfter);
        EXPECT_DOUBLE_EQ(Slot(kind, unit).GetItem()->price, c.priceAfter);
        EXPECT_EQ(dragged->IsDisposed(), c.merged);
        if (fitted != nullptr) {
            EXPECT_EQ(fitted->IsDisposed(), c.merged);
        }
        EXPECT_EQ(LooseParts(), loose) << "a merge result is fitted or disposed";
        Lines expected;
        for (std::string line : c.trace) {
            // The cell's id is known only at run time. For a cell with id 12, "exchange 0 <cell>"
            // becomes "exchange 0 12"; lines without the placeholder pass unchanged.
            if (auto at = line.find("<cell>"); at != std::string::npos) line.replace(at, 6, std::to_string(cell.configId));
            expected.push_back(line);
        }
        EXPECT_EQ(CarsTest::Trace(), expected);
        EXPECT_EQ(HasEquipWeapon(), c.flag);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.errors);
        // Frees the cell for the following rows; after the swap row, for instance, it still holds
        // 1002.
        GridSystem::RemoveItem(cell);
    }
    // The last row logs an error on purpose, which should not remain in the log after the test.
    log.Clear();
}

TEST_F(EquipmentDropTest, TheExchangeEventIsAwaitedAndTheSlotChangesBeforeIt) {
    MergeGrid& cell = CellWith(2004);
    // Keeps awaited events pending, so the state between the swap and the end of the event can be
    // inspected. OpenAwaitedEvents below lets the task finish.
    CarsTest::HoldAwaitedEvents(true);
    KivTask<> exchange = EquipmentHelper::ExChangeItem(Ref<EquipSlot>(Slot(EquipmentType::Engine)), Ref<MergeGrid>(cell));
    EXPECT_FALSE(exchange.IsCompleted());
    EXPECT_EQ(FittedId(EquipmentType::Engine), 2004) << "the slot changed before the first wait";
    EXPECT_EQ(CellPartId(cell), 0);
    EXPECT_TRUE(HasEquipWeapon());
    CarsTest::OpenAwaitedEvents();
    EXPECT_TRUE(exchange.IsCompleted());
    // "exchange done" comes last, which shows that the exchange event was waited for and not just
    // sent.
    EXPECT_EQ(CarsTest::Trace(), (Lines{"dynamic add 1", "exchange 1 " + std::to_string(cell.configId), "exchange done"}));

    // The flag is set once and stays; a second swap leaves it as it is.
    MergeGrid& other = CellWith(2006);
    EquipmentHelper::OnDrop(Slot(EquipmentType::Engine), other);
    EXPECT_EQ(CellPartId(other), 2004);
    EXPECT_TRUE(HasEquipWeapon());
}

TEST_F(EquipmentDropTest, ASwapWithACellThatCannotTakeTheSlotsPartMovesNothing) {
    Item& fitted = Fit(3004);
    MergeGrid* locked = nullptr;
    for (const auto& [id, grid] : Board().childDict)
        if (!GridSystem::IsUnlock(*grid)) locked = grid.get();
    ASSERT_NE(locked, nullptr) << "the shipped board has locked cells";
    // The slot's part would have to move into the locked cell, so the exchange is refused before
    // either side changes. The checks below cover the slot, the part's parent and the cell.
    EXPECT_FALSE(EquipSlotSystem::Exchange(Slot(EquipmentType::Wheels), *locked));
    EXPECT_EQ(Slot(EquipmentType::Wheels).GetItem(), &fitted);
    EXPECT_EQ(fitted.Parent(), &Slot(EquipmentType::Wheels));
    EXPECT_EQ(locked->item.get(), nullptr);
}

TEST_F(EquipmentDropTest, StoreFitsDisposeStorePartsAndSendBoardPartsBack) {
    // A store part replaced by another store part is gone.
    Item& wing = Fit(4001);
    // Part ids decide the outcome here: wings and exhausts are store parts and are disposed when
    // replaced, while frames, engines and wheels go back to the board.
    KivTask<> fit = EquipmentHelper::SlotAddItem(Ref<Unit>(*car), Ref<Item>(Make(4002)));
    EXPECT_TRUE(fit.IsCompleted());
    EXPECT_TRUE(wing.IsDisposed());
    EXPECT_EQ(FittedId(EquipmentType::RearWing), 4002);
    EXPECT_EQ(CarsTest::Trace(), (Lines{"add 2"})) << "entity bus only";

    // The fitted id again: the copy goes, nothing is published.
    CarsTest::Trace().clear();
    Item& copy = Make(4002);
    EquipmentHelper::SlotAddItem(Ref<Unit>(*car), Ref<Item>(copy)).Coroutine();
    EXPECT_TRUE(copy.IsDisposed());
    EXPECT_EQ(FittedId(EquipmentType::RearWing), 4002);
    EXPECT_TRUE(CarsTest::Trace().empty());

    // A board part replaced from the store goes to the first empty cell.
    Item& frame = Fit(1003);
    // Looked up before the replacement, while the cell is still empty, because this is where the
    // old frame is expected to land.
    MergeGrid& first = EmptyCell();
    EquipmentHelper::SlotAddItem(Ref<Unit>(*car), Ref<Item>(Make(1004))).Coroutine();
    EXPECT_FALSE(frame.IsDisposed());
    EXPECT_EQ(first.item.get(), &frame);
    EXPECT_EQ(FittedId(EquipmentType::Frame), 1004);

    // With the board full it goes to the stash.
    while (MergeGridComponentSystem::GetEmptyGrid(Board()).first) CellWith(3001);
    // The loop above has filled the last empty cell, so the removed frame has nowhere to go on the
    // board.
    EquipmentHelper::SlotRemoveItem(*car, 1004);
    EXPECT_EQ(FittedId(EquipmentType::Frame), 0);
    ASSERT_EQ(ItemStashComponentSystem::ItemQueueCount(Stash()), 1);
    EXPECT_EQ(ItemStashComponentSystem::ItemPeek(Stash())->configId, 1004);
    // The stash must become the part's parent, not merely list it, since the slot no longer holds
    // it.
    EXPECT_EQ(ItemStashComponentSystem::ItemPeek(Stash())->Parent(), &Stash());
}

TEST_F(EquipmentDropTest, StoreRemoveTakesOffOnlyTheFittedId) {
    Item& exhaust = Fit(5002);
    // Neither id is the one in the slot. 5001 is in the same id range as the fitted 5002, so a
    // match by kind alone would wrongly take the part off.
    EquipmentHelper::SlotRemoveItem(*car, 5001);
    EquipmentHelper::SlotRemoveItem(*car, 424242);
    EXPECT_EQ(FittedId(EquipmentType::Exhaust), 5002);
    EXPECT_TRUE(CarsTest::Trace().empty());

    EquipmentHelper::SlotRemoveItem(*car, 5002);
    EXPECT_TRUE(exhaust.IsDisposed()) << "a store part is not returned to the board";
    EXPECT_EQ(FittedId(EquipmentType::Exhaust), 0);
    // The two calls that matched nothing published nothing, so this is the only entry; 10 is the
    // exhaust's slot kind.
    EXPECT_EQ(CarsTest::Trace(), (Lines{"remove 10"}));
}

} // namespace
