#pragma once
// The booted game (the world folder's window fixture) with the garage window: its cards by spot, their buttons, and the rule of a
// spot swapped for a test and put back after it.
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/view/ESCarItem.h"
#include "cars/GarageSpotComponent.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIGetCar.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "platform/Adverts.h"
#include "platform/Controls.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "world/WorldUiFixture.h"
#include "tables/rows/UnitRows.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GarageTest {

class GarageWindowFixture : public WorldTest::WorldUiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static Quarvel::GarageSpotComponent& Spots() {
        return *Quarvel::UnitHelper::GetMyUnit(Client())->GetComponent<Quarvel::GarageSpotComponent>();
    }
    static Quarvel::GarageSpot& Spot(int32_t id) { return *Quarvel::GarageSpotComponentSystem::Get(Spots(), id); }
    static void SetUnlocked(int32_t id, bool on) { Spot(id).GetComponent<Quarvel::WrapUnlockComponent>()->isUnlock = on; }
    static void SetMoney(double value);
    static void SetGems(int64_t value);
    static double Money();

    // Shows the garage window and runs frames until its cards are loaded.
    Quarvel::UIGarage& ShowGarage();
    void HideGarage() { Quarvel::UIComponentSystem::HideWindow(Windows(), &Quarvel::UIGarage::StaticType()); }
    static Quarvel::UIGarage* Garage() { return Quarvel::UIComponentSystem::GetWindow<Quarvel::UIGarage>(Windows()); }
    static bool Visible(const Quarvel::EntityType& window) { return Quarvel::UIComponentSystem::IsWindowInVisible(Windows(), &window); }
    static Quarvel::ESCarItem* Card(int32_t spotId);
    static Quarvel::ESCarItemViewComponent& CardView(int32_t spotId) { return *Quarvel::ESCarItemSystem::View(*Card(spotId)); }
    // What the card shows: "level <text>", "drive", "inUse", or the one price button shown
    // ("ad", "free", "money <text>", "moneyGray", "gem", "gemGray", "none"); "?" for a mix.
    static std::string State(int32_t spotId);
    static Platform::Button* PriceButton(int32_t spotId, const std::string& which);

    // The spot's unlock rule for this test; put back at tear-down.
    void SetRule(int32_t id, const Quarvel::DocUnlock& rule);
    static Quarvel::DocUnlock Rule(bool isAd, bool isFree, Quarvel::CurrencyType type, int32_t value);

private:
    std::vector<std::pair<int32_t, Quarvel::DocUnlock>> savedRules_;
};

} // namespace GarageTest
