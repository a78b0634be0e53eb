#include "BlocksTestSupport.h"

#include "blocks/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "core/Root.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <cstdlib>
#include <filesystem>

using namespace Quarvel;

namespace BlocksTest {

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

void BlocksFixture::RegisterTypes(TypeRegistry& r) {
    RegisterTables(r);
    RegisterBlocks(r);
    r.Entity<TestPlayerUnit>();
    r.Event<MoneyRefreshEventRecord>();
    r.Event<NumericChangeRecord>();
    RegisterSaveClasses<TestPlayerUnit>();
}

void BlocksFixture::SetUp() {
    CoreTest::SetUp();
    Recorded().Clear();
    auto* config = Scene().AddComponent<TableConfigComponent>();
    config->tables = TableConfigHelper::CreateTables(ShippedAssets());
    config->hasLoaded = true;
    Scene().AddComponent<NumericWatcherComponent>();
    UnitServices::Instance().GetMyUnit = [this](EntityScene&) -> Entity* { return player; };
}

void BlocksFixture::TearDown() {
    ResetBlockServices();
    player = nullptr;
    Recorded().Clear(); // the recorded changes hold their units
    CoreTest::TearDown();
}

EntityScene& BlocksFixture::Scene() { return *Root::Instance()->EntityScene(); }

TestPlayerUnit& BlocksFixture::NewPlayer(bool withCurrency) {
    player = Scene().AddChild<TestPlayerUnit>();
    player->AddComponent<NumericComponent>();
    if (withCurrency) player->AddComponent<CurrencyComponent>();
    return *player;
}

NumericComponent& BlocksFixture::Numeric() { return *player->GetComponent<NumericComponent>(); }

CurrencyComponent& BlocksFixture::Currency() { return *player->GetComponent<CurrencyComponent>(); }

} // namespace BlocksTest
