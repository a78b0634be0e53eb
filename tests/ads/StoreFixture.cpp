/*
 * Records the events of the store, its two offers and the ad removal by name, and hands tests the
 * live objects behind them. The constructor sets a boot hook that adds the recorders to the code
 * loader's registrations, so it has to run before the game boots. The accessors look their object
 * up on every call and so stay right after Reopen, while a reference kept across it does not.
 * UseTables changes the row data under the running game.
 */
#include "StoreFixture.h"

#include "ads/GemTradeAdItem.h"
#include "ads/PetrolTradeAdItem.h"
#include "blocks/values/NumericHelper.h"
#include "core/AEvent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/TypeRegistry.h"
#include "platform/Clock.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "world/PetrolComponent.h"

#include <algorithm>
#include <memory>

using namespace Quarvel;

namespace AdsTest {

namespace {

// A start or stop event should carry its offer, so a missing one is spelled out in the line and an
// exact comparison notices it.
std::string Describe(const StoreGemAdActionStartEvent& e) { return e.data ? "gem start" : "gem start (no data)"; }
// For ticks the marking is the other way round: the plain name means no offer came along, and
// "(data)" shows that one did.
std::string Describe(const StoreGemAdActionRepeatedEvent& e) { return e.data ? "gem tick (data)" : "gem tick"; }
std::string Describe(const StoreGemAdActionStopEvent& e) { return e.data ? "gem stop" : "gem stop (no data)"; }
std::string Describe(const GemTradeAdItemClaimRewardEvent&) { return "gem claim"; }
std::string Describe(const GemTradeAdItemDailyTimesRefreshEvent&) { return "gem refresh"; }
std::string Describe(const StorePetrolAdActionStartEvent& e) { return e.data ? "petrol start" : "petrol start (no data)"; }
std::string Describe(const StorePetrolAdActionRepeatedEvent& e) { return e.data ? "petrol tick (data)" : "petrol tick"; }
std::string Describe(const StorePetrolAdActionStopEvent& e) { return e.data ? "petrol stop" : "petrol stop (no data)"; }
std::string Describe(const PetrolTradeAdItemClaimRewardEvent&) { return "petrol claim"; }
std::string Describe(const PetrolTradeAdItemDailyTimesRefreshEvent&) { return "petrol refresh"; }
std::string Describe(const InGameStoreFeatureActiveEvent&) { return "store active"; }
std::string Describe(const RemoveAllAdsForDaysAppliedEvent&) { return "days applied"; }
std::string Describe(const RemoveAllAdsPermanentlyAppliedEvent&) { return "permanent applied"; }
std::string Describe(const RemoveAdEvent&) { return "remove ad"; }
std::string Describe(const EnableAdEvent&) { return "enable ad"; }

// The scene is ignored, so events published in different scenes end up in one trace, in the order
// their handlers ran.
template <class E>
class Record final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E e) override {
        StoreTrace().push_back(Describe(e));
        co_return;
    }
};

// An event needs both a Describe above and a line here; with only the first it compiles and is
// silently left out of the trace.
void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<StoreGemAdActionStartEvent>>();
    r.Event<Record<StoreGemAdActionRepeatedEvent>>();
    r.Event<Record<StoreGemAdActionStopEvent>>();
    r.Event<Record<GemTradeAdItemClaimRewardEvent>>();
    r.Event<Record<GemTradeAdItemDailyTimesRefreshEvent>>();
    r.Event<Record<StorePetrolAdActionStartEvent>>();
    r.Event<Record<StorePetrolAdActionRepeatedEvent>>();
    r.Event<Record<StorePetrolAdActionStopEvent>>();
    r.Event<Record<PetrolTradeAdItemClaimRewardEvent>>();
    r.Event<Record<PetrolTradeAdItemDailyTimesRefreshEvent>>();
    r.Event<Record<InGameStoreFeatureActiveEvent>>();
    r.Event<Record<RemoveAllAdsForDaysAppliedEvent>>();
    r.Event<Record<RemoveAllAdsPermanentlyAppliedEvent>>();
    r.Event<Record<RemoveAdEvent>>();
    r.Event<Record<EnableAdEvent>>();
}

// Keeps replaced tables alive until the process ends, because references into them, such as one
// got from T, may still be in use.
std::vector<std::unique_ptr<const Tables>>& Retired() {
    static std::vector<std::unique_ptr<const Tables>> retired;
    return retired;
}

} // namespace

std::vector<std::string>& StoreTrace() {
    static std::vector<std::string> trace;
    return trace;
}

// Counts exact matches only, so "gem start" does not include "gem start (no data)".
int StoreCount(const std::string& name) { return static_cast<int>(std::count(StoreTrace().begin(), StoreTrace().end(), name)); }

StoreFixture::StoreFixture() {
    // Emptied while the fixture is constructed, once for each test, so what is published during
    // the boot is still recorded.
    StoreTrace().clear();
    beforeBoot = [](Platform::Host&) {
        // The list is set as a whole, so the current entries are copied and the recorders appended
        // to them.
        std::vector<CodeLoader::Registration> registrations = CodeLoader::Registrations();
        registrations.push_back(&RegisterRecords);
        CodeLoader::SetRegistrations(registrations);
    };
}

InGameStoreComponent& StoreFixture::Store() { return *Client().GetComponent<InGameStoreComponent>(); }
GemTradeAdItem& StoreFixture::Gem() { return *GemTradeComponentSystem::Offer(&Client()); }
PetrolTradeAdItem& StoreFixture::Petrol() { return *PetrolTradeComponentSystem::Offer(&Client()); }
RemoveAllAdsForDaysComponent& StoreFixture::Days() { return *RemoveAdComponentSystem::ForDays(&Client()); }
RemoveAllAdsPermanentlyComponent& StoreFixture::Permanently() { return *RemoveAdComponentSystem::Permanently(&Client()); }
// The reference is to the set in use now; after UseTables it still reads the old rows, so call
// this again.
const Tables& StoreFixture::T() { return *TableConfigComponent::Instance->tables; }

// Gems are read from the current scene, fuel from the client scene.
int32_t StoreFixture::Gems() { return NumericHelper::GetGem(*CurrentScenesComponentSystem::CurrentScene(Client())); }
int32_t StoreFixture::PetrolCount() { return PetrolComponentSystem::GetMy(Client())->count; }

// The clock moves only after the shutdown, so the running game never sees the jump and the new one
// meets it as time spent closed. Loading gets up to 300 frames, 5 s at the 60 frames a second that
// Seconds counts with. A failed ASSERT leaves only this function, and the calling test goes on.
void StoreFixture::Reopen(int64_t closedMs) {
    game.Shutdown();
    Platform::Clock::Advance(closedMs);
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    ASSERT_TRUE(game.Finished());
    Bind();
}

void StoreFixture::UseTables(const std::map<std::string, std::vector<uint8_t>>& edits) {
    std::vector<Platform::ResourceFile> replacements;
    for (const auto& [name, bytes] : edits) replacements.push_back(Platform::ResourceFile{name, bytes});
    TableConfigComponent& config = *TableConfigComponent::Instance;
    // The set in use is moved aside first, as assigning over it would destroy it. The new set
    // starts from the shipped assets each time, so a second call does not keep the edits of the
    // first.
    Retired().push_back(std::move(config.tables));
    config.tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssetsWith(replacements));
}

} // namespace AdsTest
