// chase_sim [--level ID] [--seed N] [--input FILE] [--golden FILE] [--runs N] [--data DIR]
//
// Boots the game headless on the shipped tables with a fresh player whose base slots hold parts
// of the chase's gate level, then plays the level's chase on the real cars and chase manager, one
// fixed step a frame; the seed replays the chase. --input FILE scripts the player ("T lane F",
// "T speedup"). Prints every event (traffic, curves, scores, police, helicopter, places, finish),
// a line a second and the pay-out. --golden FILE compares the printout byte for byte (status 1
// and the first differing line when they differ). --runs N plays N chases on seeds N, N+1, ...
// and prints each place, the mean score and the simulated seconds per wall second instead.
// Exit status: 0, 1 for a golden mismatch or a chase that did not start, 2 for a bad flag or
// input line, named.
#include "ChaseInput.h"
#include "ChaseRun.h"
#include "tools/GoldenFile.h"
#include "tools/HeadlessBoot.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "platform/Host.h"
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
using namespace ChaseSim;

namespace {

constexpr int64_t StartUtc = 1'700'000'000'000;

struct Options {
    long level = 1;
    uint32_t seed = 1;
    std::string input;
    std::string golden;
    long runs = 0;
    std::string dataDir;
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "chase_sim: %s\n", why.c_str());
    std::fprintf(stderr, "usage: chase_sim [--level ID] [--seed N] [--input FILE] [--golden FILE] [--runs N] [--data DIR]\n");
    return 2;
}

std::optional<long> Number(const char* text, long min) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min) return std::nullopt;
    return v;
}

std::string ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--level" && arg != "--seed" && arg != "--input" && arg != "--golden" && arg != "--runs" && arg != "--data")
            return "unknown option: " + arg;
        if (i + 1 >= argc) return "missing value for " + arg;
        const char* value = argv[++i];
        if (arg == "--input") o.input = value;
        else if (arg == "--golden") o.golden = value;
        else if (arg == "--data") o.dataDir = value;
        else {
            const std::optional<long> n = Number(value, arg == "--seed" ? 0 : 1);
            if (!n) return "bad number for " + arg + ": " + value;
            if (arg == "--level") o.level = *n;
            else if (arg == "--seed") o.seed = static_cast<uint32_t>(*n);
            else o.runs = *n;
        }
    }
    return {};
}

int CompareGolden(const std::vector<std::string>& got, const std::string& path) {
    const std::optional<std::string> text = Tools::ReadFile(path);
    if (!text) return Usage("cannot read " + path);
    return Tools::CompareGolden("chase_sim", got, path, *text, true);
}

EntityScene* Current() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    return client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
}

// Fits a part of the level into every base slot; false when a kind has none of that level.
bool FitParts(Platform::Host& host, Unit& car, int32_t level) {
    const Tables& t = ItemHelper::LoadedTables();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    for (EquipmentType kind : t.TbItemConfig.BaseEquipmentList) {
        const DocEquipment* part = nullptr;
        for (const DocEquipment& row : t.TbEquipment.DataList())
            if (row.Type == kind && row.Level == level && part == nullptr) part = &row;
        if (part == nullptr) return false;
        Item* item = ItemFactory::CreateItem(*client, part->Id);
        EquipmentHelper::SlotAddItem(Ref<Unit>(car), Ref<Item>(*item)).Coroutine();
        host.RunFrames(1, 1.0 / 60);
    }
    return true;
}

int Play(Platform::Host& host, const Options& o, const InputScript& input) {
    EntityScene* scene = Current();
    Unit* car = scene == nullptr ? nullptr : UnitHelper::GetMyCar(*scene);
    auto* chase = scene == nullptr ? nullptr : scene->GetComponent<CityEscapeComponent>();
    if (car == nullptr || chase == nullptr) {
        std::fprintf(stderr, "chase_sim: the game did not start\n");
        return 1;
    }
    CityEscape* level = CityEscapeComponentSystem::Get(*chase, static_cast<int32_t>(o.level));
    if (level == nullptr) return Usage("no chase level " + std::to_string(o.level));
    const int32_t gate = CityEscapeHelper::TbCityEscapeConfig().FeatureId;
    if (!FitParts(host, *car, gate)) return Usage("no base parts of level " + std::to_string(gate));
    std::vector<std::string> out;
    char buf[200];
    std::snprintf(buf, sizeof buf, "chase level %ld, seed %u, parts of level %d, player top speed %.3f", o.level, o.seed, gate,
                  UnitHelper::GetUnitSpeed(*scene, car->Id));
    out.emplace_back(buf);
    const long runs = o.runs > 0 ? o.runs : 1;
    double simulated = 0, total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long r = 0; r < runs; ++r) {
        RandomGenerator::SetSeed(o.seed + static_cast<uint32_t>(r));
        ChaseResult result = RunChase(host, *level, input);
        if (!result.started) {
            std::fprintf(stderr, "chase_sim: the chase could not be set up\n");
            return 1;
        }
        simulated += result.simulatedSeconds;
        total += static_cast<double>(result.score);
        if (o.runs == 0) {
            for (std::string& line : result.lines) out.push_back(std::move(line));
            continue;
        }
        std::snprintf(buf, sizeof buf, "run %ld seed %u: place %d/%d, score %lld, %.1f s%s", r + 1, o.seed + static_cast<uint32_t>(r),
                      result.place, result.cars, static_cast<long long>(result.score), result.simulatedSeconds,
                      result.finished ? "" : ", not finished");
        out.emplace_back(buf);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (o.runs > 0) {
        std::snprintf(buf, sizeof buf, "mean score %.1f over %ld runs", total / static_cast<double>(runs), runs);
        out.emplace_back(buf);
    }
    for (const std::string& line : out) std::printf("%s\n", line.c_str());
    if (o.runs > 0)
        std::printf("%.1f simulated seconds in %.3f wall seconds: %.0f per wall second\n", simulated, wall, wall > 0 ? simulated / wall : 0.0);
    return o.golden.empty() ? 0 : CompareGolden(out, o.golden);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string error = ParseArgs(argc, argv, o); !error.empty()) return Usage(error);
    InputScript input;
    if (!o.input.empty()) {
        const std::optional<std::string> text = Tools::ReadFile(o.input);
        if (!text) return Usage("cannot read " + o.input);
        if (std::string error = ParseInput(*text, o.input, input); !error.empty()) return Usage(error);
    }
    // The chase's numbers, without the first-session guide's windows.
    setenv("VORLANE_BEGINNER_GUIDE", "off", 0);
    char folder[] = "/tmp/chase_sim-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "chase_sim: cannot make a save folder\n");
        return 1;
    }
    Tools::PrepareHeadlessGame(o.dataDir, folder, StartUtc, o.seed);
    int status = 1;
    {
        Platform::Host host;
        if (Tools::BootToStartupFinished(host, 1.0 / 60)) status = Play(host, o, input);
        else std::fprintf(stderr, "chase_sim: the game did not start\n");
        if (!host.HasQuit()) host.Quit();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
