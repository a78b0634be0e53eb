// The workshop and the garage played through the terminal by control names: parts fitted until
// the workshop opens, a free wing claimed, fitted and taken off again; the parts raised to level 4,
// the Coupe bought in the garage and the Roadster driven again.
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "merge/MergeGridComponent.h"
#include "support/TerminalGame.h"
#include "tables/Tables.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }

class WorkShopTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        Take();
    }
    void TearDown() override { front.reset(); }

    // Runs a line that must work; what it printed.
    std::string Run(const std::string& line) {
        TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why << "\n" << front->Screen();
        return Take();
    }
    // A part made on the board by the console, then put onto the car. The board is not on the
    // terminal's screen yet, so the drop on the car's drop area stands in for the drag: the same
    // call the drop area makes.
    void FitFromBoard(int32_t partId) {
        const std::string said = Run("CreateItem " + std::to_string(partId));
        std::smatch cell;
        ASSERT_TRUE(std::regex_search(said, cell, std::regex("in cell (\\d+)"))) << said;
        MergeGridComponent& board = *MergeGridComponentSystem::GetMy(Client());
        const Ref<MergeGrid>* grid = board.childDict.Find(std::stoi(cell[1].str()));
        ASSERT_NE(grid, nullptr);
        Unit* car = UnitHelper::GetMyCar(Client());
        ASSERT_NE(car, nullptr);
        EquipSlot* slot = EquipmentSlotComponentSystem::Get(*car->GetComponent<EquipmentComponent>(),
                                                            ItemHelper::GetItemEquipmentDoc(partId)->Type);
        ASSERT_NE(slot, nullptr);
        EquipmentHelper::OnDrop(*slot, **grid);
        Run("wait 0.2");
    }
    // The number of the first control line holding `control` below the line holding `marker`:
    // cards repeat their control paths, so a card's button is named by its number.
    std::string NumberBelow(const std::string& marker, const std::string& control) {
        const std::string screen = front->Screen();
        size_t at = screen.find(marker);
        if (at == std::string::npos) return "?";
        at = screen.find(control, at);
        if (at == std::string::npos) return "?";
        const size_t start = screen.rfind('\n', at) + 1;
        const size_t end = screen.find(')', start);
        std::string number = screen.substr(start, end - start);
        return number.substr(number.find_first_not_of(' '));
    }
    bool OnScreen(const std::string& text) { return front->Screen().find(text) != std::string::npos; }
    EntityScene& Current() { return *UnitHelper::GetCurrentScene(Client()); }
    Unit& Car() { return *UnitHelper::GetMyCar(Client()); }
    GarageSpotComponent& Spots() { return *UnitHelper::GetMyUnit(Client())->GetComponent<GarageSpotComponent>(); }

};

TEST_F(WorkShopTerminalSessionTest, PartsOpenTheWorkshopWhereTheFreeWingIsClaimedFittedAndTakenOff) {
    ASSERT_EQ(EquipmentHelper::GetActiveFeatureEquipLevel(&Car()), 0) << "a first run starts on level-0 parts";
    // Levels 1 and 1 leave the base parts one short of the gate; a second level-1 wheel merges
    // with the fitted one and opens it.
    FitFromBoard(1001);
    FitFromBoard(3001);
    EXPECT_FALSE(OnScreen(") Workshop\n")) << front->Screen();
    FitFromBoard(3001);
    EXPECT_EQ(EquipmentSlotComponentSystem::Get(*Car().GetComponent<EquipmentComponent>(), EquipmentType::Wheels)->GetItem()->configId, 3002);
    ASSERT_TRUE(OnScreen(") Workshop\n")) << front->Screen();

    Run("press E_GarageButton");
    std::string printed = Run("wait 2");
    EXPECT_NE(printed.find("Other: UI_GameLoading\n"), std::string::npos) << "through the transition: " << printed;
    EXPECT_TRUE(OnScreen("Normal: UI_Refit\n")) << front->Screen();
    EXPECT_FALSE(OnScreen("UI_Main")) << front->Screen();
    EXPECT_FALSE(OnScreen("World:")) << front->Screen();
    EXPECT_TRUE(OnScreen(") All\n")) << front->Screen();

    // The wing page: the free wing first, its claim named by its number (cards share their paths).
    Run("press Wing");
    const std::string claim = NumberBelow("Speed +5%", ") Claim\n");
    ASSERT_NE(claim, "?") << front->Screen();
    printed = Run(claim);
    EXPECT_NE(printed.find("Other: UI_GetStoreItem\n  New part!\n  Street Wing is yours!\n"), std::string::npos) << printed;
    Run("press UI_GetStoreItem/Panel/ES_GetBtn/E_GetButton");
    EXPECT_FALSE(OnScreen("UI_GetStoreItem")) << front->Screen();
    EquipSlot& wing = *EquipmentSlotComponentSystem::Get(*Car().GetComponent<EquipmentComponent>(), EquipmentType::RearWing);
    EXPECT_EQ(wing.GetItem(), nullptr) << "bought, not fitted";

    Run("press Equip");
    ASSERT_NE(wing.GetItem(), nullptr);
    EXPECT_EQ(wing.GetItem()->configId, 4001);
    EXPECT_TRUE(OnScreen(") Remove\n")) << front->Screen();
    Run("press Remove");
    EXPECT_EQ(wing.GetItem(), nullptr);
    EXPECT_TRUE(OnScreen(") Equip\n")) << "still bought: " << front->Screen();

    Run("press Back");
    Run("wait 2");
    EXPECT_TRUE(OnScreen("Normal: UI_Main\n")) << front->Screen();
    EXPECT_TRUE(OnScreen("World:\n")) << front->Screen();
    EXPECT_FALSE(OnScreen("UI_Refit")) << front->Screen();
    WorkShop* shop = WorkShopComponentSystem::GetCurrent(*WorkShopComponentSystem::Of(Current()));
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->isShow);
    EXPECT_TRUE(WorldComponentSystem::GetCurrent(Current())->isShow);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WorkShopTerminalSessionTest, PartsAtLevelFourBuyTheCoupeAndTheRoadsterIsDrivenAgain) {
    FitFromBoard(1004);
    FitFromBoard(2004);
    // Level 8 on the base parts is far below the rating prompt's gate: nothing covers the screen.
    EXPECT_FALSE(OnScreen("UI_Rate")) << front->Screen();
    FitFromBoard(3004);
    Run("SetMoney 25000");
    Run("Workshop");
    Run("wait 2");
    std::string printed = Run("press Garage");
    EXPECT_NE(printed.find("Normal: UI_Garage\n"), std::string::npos) << printed;
    const std::string buy = NumberBelow("\n  Coupe\n", ") $ 20K\n");
    ASSERT_NE(buy, "?") << "the level reached shows the price: " << front->Screen();

    printed = Run(buy);
    printed += Run("wait 0.5");
    EXPECT_NE(printed.find("Other: UI_GetCar\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  The Coupe joins your garage!\n"), std::string::npos) << printed;
    EXPECT_NE(front->Screen().find(", money 5"), std::string::npos) << "paid once: " << front->Screen();
    EXPECT_EQ(GarageSpotComponentSystem::GetCurrentSelect(Spots())->configId, 2) << "the new car is driven";

    Run("press UI_GetCar/Panel/ES_GetBtn/E_GetButton");
    EXPECT_FALSE(OnScreen("UI_GetCar")) << front->Screen();
    const std::string drive = NumberBelow("Roadster", ") Drive\n");
    ASSERT_NE(drive, "?") << front->Screen();
    Run(drive);
    EXPECT_EQ(GarageSpotComponentSystem::GetCurrentSelect(Spots())->configId, 1);
    EXPECT_TRUE(std::regex_search(front->Screen(), std::regex("\n  Roadster\n  \\d+\\) In use\n"))) << front->Screen();
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
