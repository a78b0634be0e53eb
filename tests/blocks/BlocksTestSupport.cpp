/*
 * Builds the small world the block tests run in and tears it down again. SetUp works from the root
 * scene down, as each scene needs the component that holds it, and loads the tables before
 * anything that reads them. The player is made only when a test asks for it. Two event handlers
 * append to one shared record, which is cleared before and after each test.
 */
#include "BlocksTestSupport.h"

#include "app/GameInstall.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneFactory.h"
#include "core/PlayerComponent.h"
#include "core/RegisterStartup.h"
#include "core/Root.h"
#include "core/SceneFactory.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <cstdlib>
#include <filesystem>

using namespace Quarvel;

namespace BlocksTest {

// One record for the whole process, because the handlers are created by the registry and have no
// way to reach the fixture.
Events& Recorded() {
    static Events events;
    return events;
}

KivTask<> MoneyRefreshEventRecord::Run(EntityScene&, MoneyRefreshEvent a) {
    Recorded().money.push_back(a);
    co_return;
}

KivTask<> NumericChangeRecord::Run(EntityScene&, NumericChange a) {
    Recorded().numeric.push_back(a);
    co_return;
}

// RegisterBeforeGame must stay ahead of the loop, or the game's classes would be found first. The
// save class of TestPlayerUnit is registered separately from its entity type.
void BlocksFixture::RegisterTypes(TypeRegistry& r) {
    RegisterStartup(r);
    RegisterBeforeGame(r);
    for (CodeLoader::Registration registration : Vorlane::GameRegistrations()) registration(r);
    r.Entity<TestPlayerUnit>();
    r.Event<MoneyRefreshEventRecord>();
    r.Event<NumericChangeRecord>();
    RegisterSaveClasses<TestPlayerUnit>();
}

void BlocksFixture::SetUp() {
    CoreTest::SetUp();
    Recorded().Clear();
    EntityScene& root = RootScene();
    auto* config = root.AddComponent<TableConfigComponent>();
    config->tables = TableConfigHelper::CreateTables(ShippedAssets());
    // The tables are put in place directly, so the flag has to be set by hand as well.
    config->hasLoaded = true;
    root.AddComponent<NumericWatcherComponent>();
    auto* manager = root.AddComponent<ClientSceneManagerComponent>();
    client = EntitySceneFactory::CreateScene(1, SceneType::Client, "Client", manager).get();
    auto* scenes = client->AddComponent<CurrentScenesComponent>();
    client->AddComponent<PlayerComponent>();
    current = SceneFactory::CreateCurrentScene(2, 1, "Idle", SceneType::IdlePlay, *scenes);
    current->AddComponent<UnitComponent>();
}

void BlocksFixture::TearDown() {
    // These point into scenes that the base is about to take down.
    player = nullptr;
    client = current = nullptr;
    Recorded().Clear(); // the recorded changes hold their units
    Platform::Adverts::Instance().Reset();
    Platform::Analytics::Instance().Clear();
    CoreTest::TearDown();
}

EntityScene& BlocksFixture::Scene() { return *current; }

EntityScene& BlocksFixture::RootScene() { return *Root::Instance()->EntityScene(); }

// Calling it twice replaces the pointer and the client's player id but leaves the earlier unit in
// the scene; DropPlayer removes only the latest.
Unit& BlocksFixture::NewPlayer(bool withCurrency) {
    const int32_t configId = TableConfigComponent::Instance->tables->TbUnitConfig.PlayerUnitId;
    player = UnitHelper::CreateUnit(*current, UnitCreateInfo{configId, UnitType::Player});
    client->GetComponent<PlayerComponent>()->MyId(player->Id);
    player->AddComponent<NumericComponent>();
    if (withCurrency) player->AddComponent<CurrencyComponent>();
    return *player;
}

void BlocksFixture::DropPlayer() {
    if (player != nullptr) UnitHelper::Remove(*current, player->Id);
    player = nullptr;
}

// Needs a NewPlayer call first, as does Currency, which also needs withCurrency left on.
NumericComponent& BlocksFixture::Numeric() { return *player->GetComponent<NumericComponent>(); }

CurrencyComponent& BlocksFixture::Currency() { return *player->GetComponent<CurrencyComponent>(); }

} // namespace BlocksTest
