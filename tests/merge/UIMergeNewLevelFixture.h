#pragma once
// The booted game with the new-part reward open: parts put on the board and merged into ids
// never seen, the main screen's new-part buttons they bring, and the new-level window they open.
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/CurrentScenesComponent.h"
#include "merge/view/ESNewPartBtn.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/window/UIMergeNewLevel.h"
#include "platform/Analytics.h"
#include "platform/Asset.h"
#include "tables/Tables.h"
#include "world/window/UIMain.h"
#include "world/WorldUiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace MergeTest {

class NewLevelFixture : public WorldTest::WorldUiFixture {
protected:
    using Ids = std::vector<int32_t>;

    void SetUp() override {
        WorldUiFixture::SetUp();
        game.RunFrames(3);
        ASSERT_NE(Main(), nullptr);
        Quarvel::MergeLevelRewardComponentSystem::Activate(Reward(), 1000);
        Platform::Analytics::Instance().Clear();
    }

    static Quarvel::EntityScene& Current() { return *Quarvel::CurrentScenesComponentSystem::CurrentScene(Client()); }
    static Quarvel::MergeGridComponent& Board() { return *Quarvel::MergeGridComponentSystem::GetMy(Client()); }
    static Quarvel::MergeLevelRewardComponent& Reward() { return *Board().GetComponent<Quarvel::MergeLevelRewardComponent>(); }
    static Quarvel::MergeGrid& Cell(int32_t id) { return *Quarvel::MergeGridComponentSystem::Get(Board(), id); }
    static const Quarvel::Tables& T() { return Quarvel::ItemHelper::LoadedTables(); }
    static Quarvel::UIMain* Main() { return Window<Quarvel::UIMain>(); }
    static Quarvel::UIMergeNewLevel* NewLevel() { return Window<Quarvel::UIMergeNewLevel>(); }
    static Quarvel::UIMergeNewLevelViewComponent& NewLevelView() { return *Quarvel::UIMergeNewLevelSystem::View(*NewLevel()); }
    static bool Clicked() {
        auto* stats = Quarvel::UnitHelper::GetMyUnit(Client())->GetComponent<Quarvel::GameStatsComponent>();
        return Quarvel::GameStatsComponentSystem::GetBool(*stats, Quarvel::GameStatsType::HasClickMergeReward);
    }
    static bool Recorded(int32_t itemId) {
        auto* stats = Quarvel::UnitHelper::GetMyUnit(Client())->GetComponent<Quarvel::GameStatsComponent>();
        return Quarvel::GameStatsComponentSystem::GetExist(*stats, Quarvel::GameStatsType::HasGotItem, itemId);
    }
    static double Money() { return Quarvel::NumericHelper::GetMoney(Client()); }
    static double Income() { return Quarvel::NumericHelper::GetPerSecondIncome(Client()); }

    // A part of that id in the cell.
    static Quarvel::Item& Put(int32_t cellId, int32_t itemId, double price = 10) {
        Quarvel::Item* item = Quarvel::ItemFactory::CreateItem(Current(), itemId);
        if (item == nullptr) throw std::logic_error("no item row " + std::to_string(itemId));
        item->price = price;
        if (!Quarvel::GridSystem::AddItem(Cell(cellId), item)) throw std::logic_error("cell refused");
        return *item;
    }
    // The part fitted into the car's slot of its kind: the board parts below its level become
    // the weakest ones a claim upgrades.
    static void FitCarPart(int32_t itemId) {
        const Quarvel::Unit* car = Quarvel::MergeHelper::GetCar(Board());
        auto* equipment = car != nullptr ? car->GetComponent<Quarvel::EquipmentComponent>() : nullptr;
        const Quarvel::DocEquipment* row = Quarvel::ItemHelper::GetItemEquipmentDoc(itemId);
        Quarvel::EquipSlot* slot = equipment != nullptr && row != nullptr ? Quarvel::EquipmentSlotComponentSystem::Get(*equipment, row->Type) : nullptr;
        if (slot == nullptr) throw std::logic_error("no slot for " + std::to_string(itemId));
        Quarvel::Item* item = Quarvel::ItemFactory::CreateItem(Current(), itemId);
        if (item == nullptr || !Quarvel::EquipSlotSystem::AddItem(*slot, *item)) throw std::logic_error("not fitted");
    }
    // Two parts of that id merged on the last two open cells, the result taken off again: the
    // result is new, so it arms the reward and asks for its button.
    void MergePair(int32_t itemId) {
        const int32_t a = LastOpenCell() - 1, b = LastOpenCell();
        Put(a, itemId);
        Put(b, itemId);
        Quarvel::KivTask<bool> merge = Quarvel::MergeHelper::Merge(Quarvel::Ref<Quarvel::MergeGrid>(Cell(a)), Quarvel::Ref<Quarvel::MergeGrid>(Cell(b)));
        // The merge window plays the merge before the board lets the cells go.
        for (int i = 0; i < 120 && !merge.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(merge.IsCompleted());
        ASSERT_TRUE(merge.GetResult());
        Quarvel::GridSystem::RemoveItem(Cell(a));
    }
    static int32_t LastOpenCell() {
        int32_t last = 0;
        for (const auto& [id, grid] : Board().childDict)
            if (Quarvel::GridSystem::IsUnlock(*grid)) last = id;
        return last;
    }
    // The item ids of the open cells, 0 for an empty one.
    static Ids Layout() {
        Ids layout;
        for (const auto& [id, grid] : Board().childDict)
            if (Quarvel::GridSystem::IsUnlock(*grid)) layout.push_back(grid->item ? grid->item->configId : 0);
        return layout;
    }

    static Ids CellIds(const std::vector<Quarvel::Ref<Quarvel::MergeGrid>>& grids) {
        Ids ids;
        for (const auto& grid : grids) ids.push_back(grid->configId);
        return ids;
    }

    static std::vector<Quarvel::ESNewPartBtn*> Buttons() {
        std::vector<Quarvel::ESNewPartBtn*> buttons;
        for (const auto& button : Main()->esNewPartBtnList) buttons.push_back(button.get());
        return buttons;
    }
    static Ids ButtonIds() {
        Ids ids;
        for (Quarvel::ESNewPartBtn* button : Buttons()) ids.push_back(button->itemId);
        return ids;
    }
    // The button objects now under the new-part bar.
    static size_t BarObjects() { return Main()->View()->EG_NewPartBar()->GetNode().Children().size(); }
    static Platform::Button* ButtonOf(Quarvel::ESNewPartBtn& button) { return Quarvel::ESNewPartBtnSystem::View(button)->E_ButtonButton(); }
    // Presses the button of that part and runs frames until the window shows.
    void Open(int32_t itemId) {
        for (Quarvel::ESNewPartBtn* button : Buttons())
            if (button->itemId == itemId) {
                ASSERT_TRUE(Press(ButtonOf(*button)));
                game.RunFrames(2);
                ASSERT_TRUE(Visible<Quarvel::UIMergeNewLevel>());
                return;
            }
        FAIL() << "no button for " << itemId;
    }

    static Platform::Button* AdButton() { return Quarvel::ESAdGetBtnSystem::View(*NewLevelView().ESAdGetBtn())->E_AdGetButtonButton(); }
    static Platform::Button* GetButton() { return Quarvel::ESGetBtnSystem::View(*NewLevelView().ESGetBtn())->E_GetButtonButton(); }
    static Platform::Button* NoThanksButton() {
        return Quarvel::ESNoThanksBtnSystem::View(*NewLevelView().ESNoThanksBtn())->E_NothanksButtonButton();
    }
    static std::string SpriteName(const Platform::Image* image) {
        return image != nullptr && image->sprite ? image->sprite->Name() : std::string();
    }
    // The sprite name of the part's icon.
    static std::string IconName(int32_t itemId) {
        const std::string& key = Quarvel::ItemHelper::GetItemDoc(itemId)->Icon;
        return key.substr(key.rfind('/') + 1);
    }
    static std::string LevelText(Quarvel::ESTextWithShadow* text) {
        return text == nullptr ? std::string() : Quarvel::ESTextWithShadowSystem::View(*text)->E_TextText()->Text();
    }
    static size_t Tracked(const std::string& suffix) {
        size_t n = 0;
        for (const auto& event : Platform::Analytics::Instance().Events())
            if (event.name.size() >= suffix.size() && event.name.compare(event.name.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
        return n;
    }
    static const std::string& AdvertEvent() { return T().TbDesignEventConfig.MergeNewLevelRewardAd; }
};

} // namespace MergeTest
