#pragma once
// The parts-store tests: a player with its purse, stores made on the current scene, store rows
// the test may change before a reboot, the advert service on the client scene, and the claim
// events as the handlers saw them.
#include "EquipmentTestSupport.h"

#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipStoreComponent.h"
#include "cars/GarageSpotComponent.h"
#include "platform/Adverts.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace CarsTest {

class StoreFixture : public EquipmentFixture {
protected:
    enum class Ads { Off, Removed, Watched, Failed };

    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        EquipmentFixture::SetUp();
    }
    void TearDown() override {
        Platform::Adverts::Instance().Reset(); // pending outcomes hold their items
        EquipmentFixture::TearDown();
    }
    std::vector<Platform::ResourceFile> Assets() const override {
        std::vector<Platform::ResourceFile> assets = TestAssets();
        for (auto& asset : assets) {
            if (pageRows && asset.name == "tbequipstorepage") asset.bytes = TestSupport::AssetOf(*pageRows);
            if (itemRows && asset.name == "tbequipstoreitem") asset.bytes = TestSupport::AssetOf(*itemRows);
        }
        return assets;
    }

    // A fresh store on the current scene, in place of the one before.
    Quarvel::EquipStoreComponent& NewStore() {
        Current().RemoveComponent<Quarvel::EquipStoreComponent>();
        return *Current().AddComponent<Quarvel::EquipStoreComponent>();
    }
    static std::vector<int32_t> ItemIds(const Quarvel::EquipStoreComponent& store, Quarvel::EquipStorePageType type) {
        std::vector<int32_t> ids;
        const Quarvel::EquipStorePage* page = Quarvel::EquipStoreComponentSystem::GetPage(store, type);
        if (page != nullptr)
            for (const auto& [id, item] : page->childDict) ids.push_back(id);
        return ids;
    }
    // The item of that row id on whichever page holds it.
    static Quarvel::EquipStoreItem& Item(const Quarvel::EquipStoreComponent& store, int32_t id) {
        for (const auto& [type, page] : store.childDict)
            if (Quarvel::EquipStoreItem* item = Quarvel::EquipStorePageSystem::GetChild(*page, id)) return *item;
        throw std::runtime_error("the store has no item " + std::to_string(id));
    }
    static std::string ClaimLine(const Quarvel::EquipStoreItem& item) { return "store claim " + std::to_string(item.Id); }

    void SetPurse(double money, int32_t gems) {
        player->GetComponent<Quarvel::CurrencyComponent>()->money = money;
        Quarvel::NumericComponentSystem::Set(*player->GetComponent<Quarvel::NumericComponent>(), Quarvel::NumericType::Gem, gems);
    }
    // Off: no advert ready. Removed: all adverts removed, none ready. Otherwise the service offers
    // adverts whose outcome, unless scripted otherwise, is watched or failed.
    void SetAdverts(Ads ads) {
        Platform::Adverts& adverts = Platform::Adverts::Instance();
        adverts.Reset();
        adverts.SetAvailable(ads == Ads::Watched || ads == Ads::Failed);
        adverts.SetDefault(ads == Ads::Failed ? Platform::AdOutcome::Failed : Platform::AdOutcome::Watched, 1);
        if (Quarvel::AdComponent::Instance == nullptr) {
            auto* ad = Client().AddChild<Quarvel::AdComponent>();
            ad->AddComponent<Quarvel::AdViewComponent>();
        }
        Quarvel::AdComponent::Instance->isRemoveAll = ads == Ads::Removed;
    }
    // Runs the advert service until every shown advert has ended.
    static void DeliverAdverts() {
        for (int frame = 0; frame < 10 && Platform::Adverts::Instance().Pending() > 0; ++frame)
            Platform::Adverts::Instance().Step();
    }

    std::optional<std::vector<Quarvel::DocEquipStorePage>> pageRows;
    std::optional<std::vector<Quarvel::DocEquipStoreItem>> itemRows;
};

} // namespace CarsTest
