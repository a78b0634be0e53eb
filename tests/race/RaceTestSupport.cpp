/*
 * Boots the whole game for the race tests, turns its race events into short strings and lets tests
 * change the tables. The Describe overloads give an event its text, the Record types push it to
 * one trace shared by the process, and RaceGame's constructor hands their registration to the
 * game, so it must run before Start. Each start empties the trace first. EditedData builds a data
 * folder that takes effect through a restart, while UseTables swaps tables under the running game.
 * T follows the tables in use; Shipped keeps its own set.
 */
#include "RaceTestSupport.h"

#include "ads/InGameStoreComponent.h"
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/TypeRegistry.h"
#include "race/PerfectStartComponent.h"
#include "race/RaceEvents.h"
#include "support/FeatureGame.h"
#include "tables/TableConfigComponent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>

using namespace Quarvel;
namespace fs = std::filesystem;

namespace RaceTest {

namespace {

std::string Id(const Ref<Race>& race) { return race ? std::to_string(race->configId) : "none"; }

std::string Describe(const ShowRaceEvent& e) { return "show " + Id(e.data); }
std::string Describe(const HideRaceEvent& e) { return "hide " + Id(e.data); }
// Row 1 gives "win 1 ui" with showUI set and "win 1" without, so a test can tell the two apart.
std::string Describe(const WinRaceEvent& e) { return "win " + Id(e.data) + (e.showUI ? " ui" : ""); }
std::string Describe(const LoseRaceEvent& e) { return "lose " + Id(e.data); }
std::string Describe(const ActiveRaceComponentEvent&) { return "active"; }
std::string Describe(const RaceCoolDownFinishEvent&) { return "cooldown"; }
std::string Describe(const RaceClaimRewardEvent& e) { return "claim " + Id(e.data); }
std::string Describe(const ClaimRaceRankRewardEvent& e) {
    return "rank reward " + (e.data ? std::to_string(e.data->configId) : std::string("none"));
}
std::string Describe(const PerfectStartFeatureActiveEvent&) { return "perfect active"; }
std::string Describe(const PerfectStartUnlockEvent&) { return "perfect unlock"; }

// Describe is picked by the event's type when Add is instantiated. The overloads must stand above
// this struct, since one declared further down in this namespace would not be found.
struct Traced {
    static void Add(const auto& e) { Trace().push_back(Describe(e)); }
};

template <class E>
using Record = TestSupport::TraceEvent<Traced, E>;

// A new event needs a line here as well as a Describe overload; without the line it compiles but
// never reaches the trace.
void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<ShowRaceEvent>>();
    r.Event<Record<HideRaceEvent>>();
    r.Event<Record<WinRaceEvent>>();
    r.Event<Record<LoseRaceEvent>>();
    r.Event<Record<ActiveRaceComponentEvent>>();
    r.Event<Record<RaceCoolDownFinishEvent>>();
    r.Event<Record<RaceClaimRewardEvent>>();
    r.Event<Record<ClaimRaceRankRewardEvent>>();
    r.Event<Record<PerfectStartFeatureActiveEvent>>();
    r.Event<Record<PerfectStartUnlockEvent>>();
}

// Binary mode keeps the bytes unchanged, and the temporary stream is closed by the end of the
// statement, so the file is complete on return.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int Count(const std::string& entry) { return TestSupport::CountIn(Trace(), entry); }

const Tables& T() { return *TableConfigComponent::Instance->tables; }

const Tables& Shipped() {
    static const std::unique_ptr<const Tables> tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    return *tables;
}

// Copies everything beside Configs, then fills Configs file by file. Edits are looked up by file
// name without extension, so a key that matches no shipped table is passed over silently.
EditedData::EditedData(const Edits& edits) {
    const fs::path shipped(TestSupport::DataDir());
    const fs::path root(folder_.Path());
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "Configs") fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
    fs::create_directories(root / "Configs");
    for (const auto& entry : fs::directory_iterator(shipped / "Configs")) {
        const std::string file = entry.path().filename().string();
        const std::string name = entry.path().stem().string();
        // A replaced table is written as a new file and never linked first: writing through a link
        // would change the shipped data.
        if (auto found = edits.find(name); found != edits.end()) Write(root / "Configs" / file, found->second);
        else fs::create_symlink(entry.path(), root / "Configs" / file);
    }
}

RaceGame::RaceGame() {
    game.extraRegistrations = {&RegisterRecords};
}

// Clearing before the boot keeps the events of the start-up itself in the trace. On a restart it
// also drops whatever the shutdown recorded.
bool RaceGame::Start() {
    Trace().clear();
    return TestSupport::StartGame(game);
}

bool RaceGame::Restart() {
    game.Shutdown();
    return Start();
}

// Only the path is kept, so the caller holds on to the EditedData while the game uses it. Later
// calls of Restart stay on this folder.
bool RaceGame::RestartOn(const EditedData& data) {
    game.Shutdown();
    game.dataFolder = data.Path();
    return Start();
}

// Each call hands over only its own edits on top of the shipped assets, so edits of an earlier
// call must be passed again to stay in force.
void RaceGame::UseTables(const Edits& edits) {
    std::vector<Platform::ResourceFile> replacements;
    for (const auto& [name, bytes] : edits) replacements.push_back(Platform::ResourceFile{name, bytes});
    TestSupport::SwapTables(TestSupport::ShippedAssetsWith(replacements));
}

EntityScene& RaceGame::Client() { return TestSupport::ClientScene(); }

EntityScene& RaceGame::Current() { return TestSupport::CurrentScene(); }

RaceComponent& RaceGame::Races() {
    auto* races = Current().GetComponent<RaceComponent>();
    if (races == nullptr) throw std::logic_error("the current scene has no RaceComponent");
    return *races;
}

RankingComponent& RaceGame::Board() {
    auto* board = RankHelper::GetRankingComponent(Client());
    if (board == nullptr) throw std::logic_error("the player has no RankingComponent");
    return *board;
}

// The old board is removed before the new one is added, so a reference taken from Board() earlier
// must not be used afterwards.
RankingComponent& RaceGame::NewBoard() {
    Unit* unit = UnitHelper::GetMyUnit(Client());
    unit->RemoveComponent<RankingComponent>();
    return *unit->AddComponent<RankingComponent>();
}

// Gathers the enemy and obstacle ids of every race row in use, then counts live car units whose
// row id is among them. A row with enemy 201 and obstacles 401 and 402 gives three ids; two cars
// with the same id count twice.
int RaceGame::SeriesCars() const {
    std::set<int32_t> ids;
    for (const DocRace& row : T().TbRace.DataList()) {
        ids.insert(row.EnemyId);
        ids.insert(row.ObstaclesList.begin(), row.ObstaclesList.end());
    }
    // Current() is not const, though this method only reads through it.
    auto& self = const_cast<RaceGame&>(*this);
    int n = 0;
    if (const ChildMap* units = UnitComponentSystem::Require(self.Current(), "SeriesCars").ChildrenOrNull())
        for (Entity* child : *units)
            if (auto* unit = dynamic_cast<Unit*>(child); unit != nullptr && !unit->IsDisposed() && unit->unitType == UnitType::Car &&
                                                         ids.contains(unit->DocData().Id))
                ++n;
    return n;
}

} // namespace RaceTest
