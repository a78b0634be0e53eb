// dragrace_sim [--sub-stage ID|all] [--part-level L] [--seed N] [--races N] [--launch POLICY]
//              [--shift POLICY] [--golden FILE] [--bench] [--data DIR]
//
// Boots the game headless on the shipped tables with a fresh player whose base slots hold parts
// of level L, reads the car's top speed, then races it against each chosen sub-stage's opponent
// on the real cars and race manager. POLICY: green-centre, green, orange, red or random (the
// launch follows the shift policy unless given). Prints every shift, both times and the winner of
// each race, then the win rates. --golden FILE compares the printout with the file (status 1 and
// the first differing line when they differ); --bench adds the simulated seconds per wall second
// to stderr. Exit status: 0, 1 for a golden mismatch or a game that did not start, 2 for a usage
// error or an unknown sub-stage.
#include "DragRaceRun.h"
#include "ShiftPolicy.h"
#include "tools/GoldenFile.h"
#include "tools/HeadlessBoot.h"
#include "app/Boot.h"
#include "app/GameInstall.h"
#include "blocks/items/Item.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "core/StartupMilestones.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"
#include "race/RaceHelper.h"
#include "tables/Tables.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quarvel;
using namespace DragRaceSim;

namespace {

constexpr int64_t StartUtc = 1'700'000'000'000;

struct Options {
    std::string subStage = "1";
    long partLevel = 1;
    uint32_t seed = 1;
    long races = 1;
    std::optional<Policy> launch;
    Policy shift = Policy::GreenCentre;
    std::string golden;
    bool bench = false;
    std::string dataDir;
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "dragrace_sim: %s\n", why.c_str());
    std::fprintf(stderr, "usage: dragrace_sim [--sub-stage ID|all] [--part-level L] [--seed N] [--races N] [--launch POLICY]\n"
                         "                    [--shift POLICY] [--golden FILE] [--bench] [--data DIR]\n"
                         "POLICY: green-centre, green, orange, red, random\n");
    return 2;
}

std::optional<long> Number(const char* text, long min) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min) return std::nullopt;
    return v;
}

// An empty text when the options read well, else what is wrong.
std::string ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bench") {
            o.bench = true;
            continue;
        }
        if (i + 1 >= argc) return "unknown option or missing value: " + arg;
        const char* value = argv[++i];
        if (arg == "--sub-stage") o.subStage = value;
        else if (arg == "--golden") o.golden = value;
        else if (arg == "--data") o.dataDir = value;
        else if (arg == "--part-level" || arg == "--seed" || arg == "--races") {
            std::optional<long> n = Number(value, arg == "--races" ? 1 : 0);
            if (!n) return "bad number for " + arg + ": " + value;
            if (arg == "--part-level") o.partLevel = *n;
            else if (arg == "--seed") o.seed = static_cast<uint32_t>(*n);
            else o.races = *n;
        } else if (arg == "--launch" || arg == "--shift") {
            std::optional<Policy> p = ParsePolicy(value);
            if (!p) return "unknown policy for " + arg + ": " + value;
            if (arg == "--launch") o.launch = *p;
            else o.shift = *p;
        } else {
            return "unknown option: " + arg;
        }
    }
    return {};
}

struct Opponent {
    int32_t subStage = 0;
    float speed = 0;
    float trackLength = 0;
};

struct Shipped {
    DocStageConfig config;
    std::vector<Opponent> opponents;
    float playerSpeed = 0;
};

Unit* FindCar() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    Unit* player = client != nullptr ? UnitHelper::GetMyUnit(*client) : nullptr;
    const auto* spots = player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
    return spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
}

// Fits a part of the level into every base slot; false when a kind has no part of that level.
bool FitParts(Platform::Host& host, Unit& car, long level, std::string& error) {
    const Tables& t = ItemHelper::LoadedTables();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    for (EquipmentType kind : t.TbItemConfig.BaseEquipmentList) {
        const DocEquipment* part = nullptr;
        for (const DocEquipment& row : t.TbEquipment.DataList())
            if (row.Type == kind && row.Level == level && part == nullptr) part = &row;
        if (part == nullptr) {
            error = "no " + TableEnumText(kind) + " part of level " + std::to_string(level);
            return false;
        }
        Item* item = ItemFactory::CreateItem(*client, part->Id);
        EquipmentHelper::SlotAddItem(Ref<Unit>(car), Ref<Item>(*item)).Coroutine();
        host.RunFrames(1, 1.0 / 60);
    }
    return true;
}

// Boots the game once and reads what the races need; status 0, 1 or 2.
int ReadShipped(const Options& o, Shipped& out) {
    char folder[] = "/tmp/dragrace_sim-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "dragrace_sim: cannot make a save folder\n");
        return 1;
    }
    Tools::PrepareHeadlessGame(o.dataDir, folder, StartUtc, o.seed);
    int status = 0;
    {
        Platform::Host host;
        Unit* car = Tools::BootToStartupFinished(host, 1.0 / 60) ? FindCar() : nullptr;
        std::string error;
        if (car == nullptr) {
            std::fprintf(stderr, "dragrace_sim: the game did not start\n");
            status = 1;
        } else if (!FitParts(host, *car, o.partLevel, error)) {
            status = Usage(error);
        } else {
            const Tables& t = ItemHelper::LoadedTables();
            out.config = t.TbStageConfig;
            out.playerSpeed = RaceHelper::GetMaxSpeed(*car);
            for (const DocSubStage& row : t.TbSubStage.DataList()) {
                if (o.subStage != "all" && o.subStage != std::to_string(row.Id)) continue;
                out.opponents.push_back(Opponent{row.Id, t.TbUnit.Get(row.EnemyId).StageRaceSpeed, row.TrackLength});
            }
            if (out.opponents.empty()) status = Usage("no sub-stage " + o.subStage);
        }
        if (!host.HasQuit()) host.Quit();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

// 0 when the printout matches the file's lines, else 1 with the first line that differs.
int CompareGolden(const std::vector<std::string>& got, const std::string& path) {
    const std::optional<std::string> text = Tools::ReadFile(path);
    if (!text) {
        std::fprintf(stderr, "dragrace_sim: cannot read %s\n", path.c_str());
        return 2;
    }
    return Tools::CompareGolden("dragrace_sim", got, path, *text, false);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string error = ParseArgs(argc, argv, o); !error.empty()) return Usage(error);
    Shipped shipped;
    if (int status = ReadShipped(o, shipped); status != 0) return status;

    const Policy launch = o.launch.value_or(o.shift);
    std::vector<std::string> out;
    char buf[200];
    std::snprintf(buf, sizeof buf, "part level %ld, player top speed %.3f, launch %s, shift %s, seed %u", o.partLevel,
                  shipped.playerSpeed, PolicyName(launch).c_str(), PolicyName(o.shift).c_str(), o.seed);
    out.emplace_back(buf);
    // Each race's seed comes from the seeded generator, as a race in the game takes its own.
    RandomGenerator::SetSeed(o.seed);
    double simulated = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> rates;
    for (const Opponent& opponent : shipped.opponents) {
        long wins = 0;
        for (long r = 1; r <= o.races; ++r) {
            RaceSetup setup{&shipped.config, shipped.playerSpeed, opponent.speed, opponent.trackLength,
                            RandomGenerator::RandUInt32(), RandomGenerator::RandUInt32(), launch, o.shift};
            RaceResult result = RunRace(setup);
            simulated += result.simulatedSeconds;
            wins += result.playerWon ? 1 : 0;
            std::snprintf(buf, sizeof buf, "sub-stage %d race %ld: track %.0f, opponent top speed %.3f", opponent.subStage, r,
                          opponent.trackLength, opponent.speed);
            out.emplace_back(buf);
            for (std::string& line : Describe(result)) out.push_back(std::move(line));
        }
        std::snprintf(buf, sizeof buf, "win rate sub-stage %d: %ld of %ld (%.0f%%)", opponent.subStage, wins, o.races,
                      100.0 * static_cast<double>(wins) / static_cast<double>(o.races));
        rates.emplace_back(buf);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::string& line : rates) out.push_back(std::move(line));
    for (const std::string& line : out) std::printf("%s\n", line.c_str());
    if (o.bench)
        std::fprintf(stderr, "bench: %.1f simulated seconds in %.3f wall seconds, %.0f per wall second\n", simulated, wall,
                     wall > 0 ? simulated / wall : 0.0);
    return o.golden.empty() ? 0 : CompareGolden(out, o.golden);
}
