/*
 * Writes the side-bar boost events as short lines into one process-wide trace and gives tests a
 * booted game whose boost rows they can replace. SetUp hands RegisterRecords to the game before it
 * calls Start, since the recorders have to be known when the game boots. From then on an event
 * passes through its Record to Traced, which picks a Describe and appends the line. Start and
 * Fresh both empty the trace, so a test reads only what came after the later of the two.
 */
#include "SideBarFixture.h"

#include "blocks/BlockEvents.h"
#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/TypeRegistry.h"
#include "support/FeatureGame.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "world/WorldEvents.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Quarvel;

namespace SideBarTest {

namespace {

// An event without a boost is written as "none", so a null pointer still leaves a line that a test
// can compare.
std::string Id(const SideBarAd* entry) { return entry == nullptr ? "none" : std::to_string(entry->configId); }
std::string Describe(const SideBarAdActionStartEvent& e) { return "start " + Id(e.data); }
std::string Describe(const SideBarAdActionStopEvent& e) { return "stop " + Id(e.data); }
std::string Describe(const SideBarAdFreeActionStopEvent& e) { return "free stop " + Id(e.data); }
std::string Describe(const SideBarAdReappearFinishEvent& e) { return "reappear " + Id(e.data); }
std::string Describe(const SideBarAdDailyTimesResetEvent& e) { return "reset " + Id(e.data); }
std::string Describe(const IdleOnTapEvent& e) { return e.playAnim ? "tap anim" : "tap"; }

// The event's type picks the Describe overload, so recording a further event takes a Describe
// above and a line in RegisterRecords.
struct Traced {
    static void Add(const auto& e) { Trace().push_back(Describe(e)); }
};

template <class E>
using Record = TestSupport::TraceEvent<Traced, E>;

void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<SideBarAdActionStartEvent>>();
    r.Event<Record<SideBarAdActionStopEvent>>();
    r.Event<Record<SideBarAdFreeActionStopEvent>>();
    r.Event<Record<SideBarAdReappearFinishEvent>>();
    r.Event<Record<SideBarAdDailyTimesResetEvent>>();
    r.Event<Record<IdleOnTapEvent>>();
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int Count(const std::string& entry) { return TestSupport::CountIn(Trace(), entry); }

DocSideBarAd Row(ESideBarAdType type, int32_t daily, int32_t free, int32_t freeSeconds, int32_t coolSeconds, int32_t paidSeconds,
                 float value) {
    DocSideBarAd row;
    // The type's number doubles as the row id, so two rows of one type in a list would share an
    // id.
    row.Id = static_cast<int32_t>(type);
    row.Type = type;
    row.FeatureId = type == ESideBarAdType::AutoTap ? 9 : 8;
    row.DailyMaxTime = daily;
    row.FreeTime = free;
    row.FreeDuration = freeSeconds;
    row.CoolDownDuration = coolSeconds;
    row.RewardDuration = paidSeconds;
    row.RewardValue = value;
    return row;
}

void SideBarFixture::SetUp() {
    game.extraRegistrations = {&RegisterRecords};
    ASSERT_TRUE(Start());
}

bool SideBarFixture::Start() {
    // Cleared before the boot, not after it, so that events published while booting stay in the
    // trace.
    Trace().clear();
    return FeatureFixture::Start();
}

// The tables are swapped first because the new component is made from them. Clearing between the
// removal and the addition drops what the old component published on its way out and keeps what
// the new one publishes on its way in. References got earlier from Boosts or Entry belong to the
// removed component and must be fetched again.
SideBarAdComponent& SideBarFixture::Fresh(const std::vector<DocSideBarAd>& rows) {
    TestSupport::SwapTables(TestSupport::ShippedAssetsWith("tbsidebarad", TestSupport::AssetOf(rows)));
    Current().RemoveComponent<SideBarAdComponent>();
    Trace().clear();
    return *Current().AddComponent<SideBarAdComponent>();
}

SideBarAdComponent& SideBarFixture::Boosts() {
    auto* boosts = Current().GetComponent<SideBarAdComponent>();
    if (boosts == nullptr) throw std::logic_error("the current scene has no SideBarAdComponent");
    return *boosts;
}

// Throws instead of returning null, so a row list without this type fails the test with a message.
SideBarAd& SideBarFixture::Entry(ESideBarAdType type) {
    SideBarAd* entry = SideBarAdComponentSystem::GetChild(Boosts(), type);
    if (entry == nullptr) throw std::logic_error("no boost of kind " + std::to_string(static_cast<int>(type)));
    return *entry;
}

void SideBarFixture::Unlock(SideBarAd& entry) {
    SideBarAdSystem::Activate(entry, 100);
    // Slightly more than the 5 s wait, so the end of the wait falls inside the frames that are
    // run.
    Seconds(5.1);
}

void SideBarFixture::Midnight() { PublishInDomain(Boosts(), DailyMidnightCycleEvent{}); }

} // namespace SideBarTest
