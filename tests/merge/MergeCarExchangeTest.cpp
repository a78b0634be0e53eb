// A part traded between the car and a board cell: the two item widgets change places instead of
// being built again, unless the cell has no widget to trade with.
#include "MergeWindowFixture.h"

#include "cars/view/ESEquipment.h"
#include "cars/EquipmentComponent.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "ui/window/DraggableComponent.h"

using namespace Quarvel;

namespace {

// SetUp finds the player's car, its wheels slot and the widget that shows the car's equipment, and
// makes sure a part is fitted, so a test can start with a drop from a cell. Drop hands the cell to
// the slot and lets time run before anything is checked. The tests then compare item pointers for
// the data side and widget pointers for the view side, since a trade must keep both objects alive
// and only change their owners.
class MergeCarExchangeTest : public MergeTest::MergeWindowFixture {
protected:
    void SetUp() override {
        MergeWindowFixture::SetUp();
        Unit* player = UnitHelper::GetMyUnit(Client());
        car = GarageSpotComponentSystem::GetUnit(*player->GetComponent<GarageSpotComponent>());
        ASSERT_NE(car, nullptr);
        wheels = EquipmentSlotComponentSystem::Get(*car->GetComponent<EquipmentComponent>(), EquipmentType::Wheels);
        widget = EquipmentComponentViewSystem::GetWidget(car);
        ASSERT_NE(wheels, nullptr);
        ASSERT_NE(widget, nullptr);
        // A car without wheels first gets a part through the same Drop as in the tests, which also
        // makes the hidden widget that the last assertion needs.
        if (wheels->GetItem() == nullptr) {
            Put(1, 3004);
            Drop(1);
        }
        ASSERT_NE(wheels->GetItem(), nullptr);
        ASSERT_NE(CarWidget(), nullptr) << "the fitted part has its hidden widget";
    }
    void Drop(int32_t cell) {
        EquipmentHelper::OnDrop(*wheels, Cell(cell));
        // Time must run here, as the checks after a drop read the state once its delayed work is
        // over.
        RunMs(1500);
    }
    ESItem* CarWidget() {
        Ref<ESItem>* entry = widget->itemDict.Find(static_cast<int32_t>(EquipmentType::Wheels));
        return entry == nullptr ? nullptr : entry->get();
    }
    Platform::Node* CarDrop() { return &ESEquipmentSystem::View(*widget)->EG_Drop()->GetNode(); }

    Unit* car = nullptr;
    EquipSlot* wheels = nullptr;
    ESEquipment* widget = nullptr;
};

TEST_F(MergeCarExchangeTest, TheCarAndTheCellTradeTheirItemWidgets) {
    Put(1, 3002);
    Item* fitted = wheels->GetItem();
    Item* lifted = Cell(1).item.get();
    // Both widgets are noted before the drop, because afterwards only pointer identity tells a
    // trade from a rebuild.
    ESItem* onCar = CarWidget();
    ESItem* onCell = ItemWidget(1);
    Drop(1);
    EXPECT_EQ(wheels->GetItem(), lifted);
    EXPECT_EQ(Cell(1).item.get(), fitted);
    EXPECT_EQ(CarWidget(), onCell) << "the cell's widget went to the car";
    EXPECT_FALSE(onCell->sceneObject->ActiveSelf());
    EXPECT_EQ(onCell->GetComponent<DraggableComponent>()->gridTrans.Get(), CarDrop());
    EXPECT_EQ(ItemWidget(1), onCar) << "the car's widget went to the cell";
    EXPECT_TRUE(onCar->sceneObject->ActiveSelf());
    EXPECT_EQ(onCar->sceneObject->Parent(), DropNode(1));
    EXPECT_EQ(onCar->data.get(), fitted);
}

TEST_F(MergeCarExchangeTest, WithoutTheCellsWidgetTheSlotBuildsItsOwnAgain) {
    Put(1, 3002);
    Item* lifted = Cell(1).item.get();
    ESItem* onCar = CarWidget();
    // The id is copied as a value, since disposal changes it on the widget itself.
    const int64_t onCarId = onCar->InstanceId();
    // This reference keeps the cell's widget alive while it is out of the dictionary. It goes back
    // after the drop, so the window is whole again.
    Ref<ESMergeGrid> cellWidget = *Window()->gridDict.Find(1);
    Window()->gridDict.erase(1);
    Drop(1);
    Window()->gridDict.insert_or_assign(1, cellWidget);
    ASSERT_NE(CarWidget(), nullptr);
    EXPECT_NE(CarWidget()->InstanceId(), onCarId) << "a new widget for the slot";
    EXPECT_EQ(CarWidget()->data.get(), lifted);
    EXPECT_NE(onCar->InstanceId(), onCarId) << "the former one is disposed";
}

} // namespace
