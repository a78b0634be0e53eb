// idlesim SCRIPT|--player greedy|lazy [--minutes N] [--data DIR] [--seed S] [--full] [--save FILE]
//
// Boots the game headless on the shipped data (a fake clock, a fixed seed, a fresh save in a
// temporary folder, car row 101 parked in the player's garage spot), plays the timed script
// against the idle world, the merge board and the car's slots, and prints money, income per
// second, income level, draw cost and the car's level (its base parts' levels summed) after
// each simulated minute, each gate of the first hour as it opens ("gate map at second 250") and
// all of them at the end. --player plays a built-in player in place of a script. The run steps
// the model only (no layout, view updates, tweens or animators), which gives the same outcome;
// --full steps every frame in full, to check that. --save FILE writes the save at the end of
// the run and copies it there.
// Exit status: 0 after the run, 1 when the game failed to start, 2 for a usage or script error
// or a save that cannot be copied.
#include "IdleGates.h"
#include "IdleScript.h"
#include "tools/HeadlessBoot.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/StartupMilestones.h"
#include "guides/window/UIRate.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quarvel;

namespace {

constexpr int FramesPerSecond = 60;
constexpr int64_t StartUtc = 1'700'000'000'000; // a Tuesday, 22:13:20 UTC

struct Options {
    std::string script;
    std::string player;
    long minutes = 30;
    std::string dataDir;
    uint32_t seed = 1;
    bool full = false;
    std::string saveCopy;
};

int Usage() {
    std::fprintf(stderr, "usage: idlesim SCRIPT|--player greedy|lazy [--minutes N] [--data DIR] [--seed S] [--full] [--save FILE]\n");
    return 2;
}

bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--minutes" && hasValue) options.minutes = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--data" && hasValue) options.dataDir = argv[++i];
        else if (arg == "--seed" && hasValue) options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--player" && hasValue) options.player = argv[++i];
        else if (arg == "--full") options.full = true;
        else if (arg == "--save" && hasValue) options.saveCopy = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && options.script.empty()) options.script = arg;
        else return false;
    }
    return options.script.empty() != options.player.empty() && options.minutes > 0;
}

struct Game {
    EntityScene* client = nullptr;
    EntityScene* current = nullptr;
    MergeGridComponent* board = nullptr;
    WorldComponent* worlds = nullptr;
    Unit* car = nullptr;
};

// The player's car: the garage spot's unit. No garage gives the player a spot yet, so the run
// parks a car in one.
// The car on the player's garage spot.
Unit* FindCar(const Game& g) {
    Unit* player = g.client != nullptr ? UnitHelper::GetMyUnit(*g.client) : nullptr;
    const auto* spots = player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
    return spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
}

Game Find() {
    Game g;
    g.client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    g.current = g.client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*g.client) : nullptr;
    g.board = g.client != nullptr ? MergeGridComponentSystem::GetMy(*g.client) : nullptr;
    g.worlds = g.current != nullptr ? WorldComponentSystem::Of(*g.current) : nullptr;
    return g;
}

double DrawCost(const Game& g) {
    const auto* level = g.board != nullptr ? g.board->GetComponent<MergeLevelComponent>() : nullptr;
    return level != nullptr ? level->currentCost : 0;
}

void Tap(const Game& g, long count) {
    IdleTapComponent* tap = g.worlds != nullptr ? WorldComponentSystem::GetTap(*g.worlds) : nullptr;
    World* world = g.worlds != nullptr ? WorldComponentSystem::GetCurrent(*g.worlds) : nullptr;
    if (tap == nullptr || world == nullptr || !world->isShow) return;
    for (long i = 0; i < count; ++i) IdleTapComponentSystem::OnTap(*tap, true);
    // No world view runs headless: the speed-up is at full strength while taps are held.
    IdleTapComponentSystem::SetProgress(*tap, 1, true);
}

void Draw(const Game& g) {
    if (g.board == nullptr) return;
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*g.board);
    if (!found) return;
    const CurrencyInfo cost{CurrencyType::Money, DrawCost(g), 0};
    if (!NumericHelper::CostCurrency(*g.client, cost)) return;
    MergeHelper::DrawItem(Ref<MergeGrid>(*grid)).Coroutine();
}

void Merge(const Game& g) {
    if (g.board == nullptr) return;
    // Pairs in board order: each found part with the next one it merges with.
    std::vector<int32_t> ids = MergeHelper::FindMergeable(*g.board);
    std::vector<bool> used(ids.size(), false);
    for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size() && !used[i]; ++j) {
            MergeGrid* a = MergeGridComponentSystem::Get(*g.board, ids[i]);
            MergeGrid* b = MergeGridComponentSystem::Get(*g.board, ids[j]);
            if (used[j] || a == nullptr || b == nullptr || !MergeHelper::CanMerge(*a, *b)) continue;
            used[i] = used[j] = true;
            MergeHelper::OnDrop(Ref<MergeGrid>(*a), Ref<MergeGrid>(*b)).Coroutine();
        }
    }
}

int32_t PartLevel(const Item* item, EquipmentType kind) {
    const DocEquipment* row = item == nullptr || item->IsDisposed() ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    return row != nullptr && row->Type == kind ? row->Level : 0;
}

// The board cell holding the highest-level part of that kind above `fitted`; else a copy of
// the fitted part, whose drop merges into the next level and frees its cell; else null.
MergeGrid* BestOnBoard(const Game& g, EquipmentType kind, const Item* fittedItem) {
    int32_t fitted = PartLevel(fittedItem, kind);
    MergeGrid* best = nullptr;
    MergeGrid* copy = nullptr;
    for (const auto& [id, grid] : g.board->childDict) {
        const Item* part = grid->item.get();
        if (grid->IsUsing() || part == nullptr) continue;
        const int32_t level = PartLevel(part, kind);
        if (level > fitted) {
            best = grid.get();
            fitted = level;
        } else if (copy == nullptr && fittedItem != nullptr && part->configId == fittedItem->configId) {
            copy = grid.get();
        }
    }
    return best != nullptr ? best : copy;
}

// For each base kind, the best board part onto the car when it beats the fitted one: a drop on
// the slot, so the old part goes back to the cell.
void Fit(const Game& g) {
    EquipmentComponent* equipment = g.car != nullptr ? g.car->GetComponent<EquipmentComponent>() : nullptr;
    if (g.board == nullptr || equipment == nullptr) return;
    for (EquipmentType kind : ItemHelper::LoadedTables().TbItemConfig.BaseEquipmentList) {
        EquipSlot* slot = EquipmentSlotComponentSystem::Get(*equipment, kind);
        if (slot == nullptr) continue;
        if (MergeGrid* grid = BestOnBoard(g, kind, slot->GetItem())) EquipmentHelper::OnDrop(*slot, *grid);
    }
}

void LevelUp(const Game& g) {
    IdleInComeComponent* income = g.worlds != nullptr ? WorldComponentSystem::GetInCome(*g.worlds) : nullptr;
    if (income != nullptr) IdleInComeComponentSystem::LevelUp(*income);
}

// The player answers the one-time rating prompt, which covers the board, with No before acting.
void DeclineRatingPrompt(const Game& g) {
    auto* windows = g.client != nullptr ? g.client->GetComponent<UIComponent>() : nullptr;
    if (windows == nullptr || !UIComponentSystem::IsWindowInVisible(*windows, &UIRate::StaticType())) return;
    if (UIRate* prompt = UIComponentSystem::GetWindow<UIRate>(*windows)) UIRateSystem::OnNo(*prompt);
}

// The next board cell, else the next group of cells, when the money pays for it.
void Buy(const Game& g) {
    if (g.board != nullptr && !MergeGridComponentSystem::UnlockChild(*g.board, false)) MergeGridComponentSystem::UnlockGroup(*g.board);
}

void Run(const Game& g, const IdleSim::ScriptLine& line) {
    if (line.command == "tap") Tap(g, line.count);
    else if (line.command == "draw") Draw(g);
    else if (line.command == "merge") Merge(g);
    else if (line.command == "levelup") LevelUp(g);
    else if (line.command == "fit") Fit(g);
    else if (line.command == "buy") Buy(g);
}

void Report(const Game& g, long minute) {
    IdleInComeComponent* income = g.worlds != nullptr ? WorldComponentSystem::GetInCome(*g.worlds) : nullptr;
    std::printf("minute %ld: money %.0f, income %.0f/s, income level %d, draw cost %.0f, car level %d\n", minute,
                NumericHelper::GetMoney(*g.client), NumericHelper::GetPerSecondIncome(*g.client),
                income != nullptr ? IdleInComeComponentSystem::GetCurrentLevel(*income) : 0, DrawCost(g),
                EquipmentHelper::GetActiveFeatureEquipLevel(g.car));
}

// The first new part's reward, once: what its two choices pay, and in draws at today's price.
void ReportFirstNewPart(const Game& g, long second, bool& reported) {
    const auto* reward = g.board != nullptr ? g.board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    if (reported || reward == nullptr || reward->newPartIds.empty()) return;
    reported = true;
    const DocMergeConfig& config = ItemHelper::LoadedTables().TbMergeConfig;
    const double income = NumericHelper::GetPerSecondIncome(*g.client);
    const double big = income * config.MergeLevelAdReward.Count, small = income * config.MergeLevelReward.Count;
    const double cost = DrawCost(g) > 0 ? DrawCost(g) : 1;
    std::printf("new-part reward at second %ld: %.0f by advert (%.1f draws), %.0f without (%.1f draws)\n", second, big,
                big / cost, small, small / cost);
}

// Writes the save now and copies its file to `to`.
bool CopySave(const std::string& to) {
    SaveIOComponent* io = SaveIOComponent::Instance;
    if (io == nullptr || !io->SaveComponent) return false;
    try {
        SaveIOComponentSystem::SaveImmediate(*io);
    } catch (const std::exception&) {
        return false; // already logged
    }
    const std::string from = SaveIOComponentSystem::GetSaveFilePath(*io, io->SaveComponent->currentIndex);
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run's save folder is scratch: in memory where the system has such a folder, so the
// autosaves' flushes to the device do not set the pace of the fast-forward.
std::string MakeScratchFolder() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/idlesim-XXXXXX";
        std::error_code ignored;
        if (std::filesystem::is_directory(base, ignored) && mkdtemp(pattern.data()) != nullptr) return pattern;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return Usage();
    const char* builtIn = options.player.empty() ? nullptr : IdleSim::PlayerScript(options.player);
    if (!options.player.empty() && builtIn == nullptr) {
        std::fprintf(stderr, "idlesim: no player \"%s\" (greedy or lazy)\n", options.player.c_str());
        return 2;
    }
    const std::optional<std::string> text = builtIn != nullptr ? std::optional<std::string>(builtIn) : ReadFile(options.script);
    if (!text) {
        std::fprintf(stderr, "idlesim: cannot read %s\n", options.script.c_str());
        return 2;
    }
    std::string error;
    const std::optional<IdleSim::Script> script = IdleSim::ParseScript(*text, error);
    if (!script) {
        std::fprintf(stderr, "idlesim: %s: %s\n", builtIn != nullptr ? options.player.c_str() : options.script.c_str(), error.c_str());
        return 2;
    }

    const std::string folder = MakeScratchFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "idlesim: cannot make a save folder\n");
        return 2;
    }
    Tools::PrepareHeadlessGame(options.dataDir, folder, StartUtc, options.seed);
    int status = 0;
    {
        Platform::Host host;
        const bool started = Tools::BootToStartupFinished(host, 1.0 / FramesPerSecond);
        Game g = Find();
        g.car = FindCar(g);
        if (!started || g.client == nullptr || g.worlds == nullptr || g.car == nullptr) {
            std::fprintf(stderr, "idlesim: the game did not start\n");
            status = 1;
        } else {
            RandomGenerator::SetSeed(options.seed);
            if (!options.full) host.SetFrameMode(Platform::FrameMode::ModelOnly);
            IdleSim::GateTimes gates;
            bool newPartReported = false;
            for (long second = 0; second < options.minutes * 60; ++second) {
                DeclineRatingPrompt(g);
                for (const IdleSim::ScriptLine* line : script->DueAt(second)) Run(g, *line);
                host.RunFrames(FramesPerSecond, 1.0 / FramesPerSecond);
                if (const std::string opened = gates.Update(*g.client, second + 1); !opened.empty())
                    std::printf("gate %s at second %ld\n", opened.c_str(), second + 1);
                ReportFirstNewPart(g, second + 1, newPartReported);
                if ((second + 1) % 60 == 0) Report(g, (second + 1) / 60);
            }
            std::printf("gates: %s\n", gates.Summary().c_str());
            if (!options.saveCopy.empty() && !CopySave(options.saveCopy)) {
                std::fprintf(stderr, "idlesim: cannot write the save to %s\n", options.saveCopy.c_str());
                status = 2;
            }
        }
        if (!host.HasQuit()) host.Quit();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
