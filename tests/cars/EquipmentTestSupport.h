/*
 * Sets up a player and a car on the current scene and gives tests short steps for placing parts.
 * Make creates a loose part, Fit puts one into the slot its table row names, and CellWith lays one
 * on the player's board. The checks read back part ids, with 0 for nothing there. Helpers that
 * take an optional unit fall back to the fixture's car.
 */
#pragma once
// A player with its board and a car of the test row, and the small steps the equipment tests
// share: making parts, fitting them, laying them on cells.
#include "CarsTestSupport.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/UnitFactory.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace CarsTest {

class EquipmentFixture : public CarsFixture {
protected:
    // The scene comes from the base set-up, so that runs first. The trace is cleared last, so a
    // test does not see the events of creating the player and the car.
    void SetUp() override {
        CarsFixture::SetUp();
        player = Quarvel::UnitFactory::CreatePlayer(Current());
        car = NewCar();
        Trace().clear();
    }

    Quarvel::Unit* NewCar() { return Quarvel::UnitFactory::CreateUnit(Current(), {CarId, Quarvel::UnitType::Car}); }
    Quarvel::EquipmentComponent& Equipment(Quarvel::Unit& unit) { return *unit.GetComponent<Quarvel::EquipmentComponent>(); }
    Quarvel::EquipSlot& Slot(Quarvel::EquipmentType type, Quarvel::Unit* unit = nullptr) {
        return *Quarvel::EquipmentSlotComponentSystem::Get(Equipment(unit != nullptr ? *unit : *car), type);
    }
    static Quarvel::EquipmentType KindOf(int32_t id) { return Quarvel::ItemHelper::GetItemEquipmentDoc(id)->Type; }
    Quarvel::Item& Make(int32_t id, double price = 0) {
        Quarvel::Item* item = Quarvel::ItemFactory::CreateItem(Current(), id);
        item->price = price;
        return *item;
    }
    // The id must have an equipment row, as KindOf reads the slot kind from it without a check.
    Quarvel::Item& Fit(int32_t id, Quarvel::Unit* unit = nullptr, double price = 0) {
        Quarvel::Item& item = Make(id, price);
        EXPECT_TRUE(Quarvel::EquipSlotSystem::AddItem(Slot(KindOf(id), unit), item)) << id;
        return item;
    }
    int32_t FittedId(Quarvel::EquipmentType type, Quarvel::Unit* unit = nullptr) {
        const Quarvel::Item* item = Slot(type, unit).GetItem();
        return item == nullptr ? 0 : item->configId;
    }
    Quarvel::MergeGridComponent& Board() { return *player->GetComponent<Quarvel::MergeGridComponent>(); }
    // The first empty unlocked cell.
    Quarvel::MergeGrid& EmptyCell() {
        auto [found, grid] = Quarvel::MergeGridComponentSystem::GetEmptyGrid(Board());
        EXPECT_TRUE(found);
        return *grid;
    }
    Quarvel::MergeGrid& CellWith(int32_t id, double price = 0) {
        Quarvel::MergeGrid& grid = EmptyCell();
        EXPECT_TRUE(Quarvel::GridSystem::AddItem(grid, &Make(id, price)));
        return grid;
    }
    // A cell may still point to a part that was disposed or moved to another parent. Such a part
    // counts as none, so the result is 0.
    static int32_t CellPartId(const Quarvel::MergeGrid& grid) {
        const Quarvel::Item* item = grid.item.get();
        return item == nullptr || item->IsDisposed() || item->Parent() != &grid ? 0 : item->configId;
    }
    // Live parts that stand loose on the scene (made and never placed).
    int LooseParts() {
        // Only direct children of the scene are counted; a part in a slot or cell has that as its
        // parent and drops out.
        int count = 0;
        if (const auto* children = Current().ChildrenOrNull())
            for (Quarvel::Entity* child : *children)
                if (dynamic_cast<Quarvel::Item*>(child) != nullptr && !child->IsDisposed()) ++count;
        return count;
    }

    Quarvel::Unit* player = nullptr;
    Quarvel::Unit* car = nullptr;
};

} // namespace CarsTest
