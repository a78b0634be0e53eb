// tablegen: reads the table sources (one JSON file per table), validates them and writes the binary
// table assets the game loads.
//
//     tablegen <source dir> <asset dir> [--stamp <file>]   write the assets
//     tablegen --check <source dir>                        validate only
//     [--keys <dir>]   the asset key table that AssetKey fields name (default: <source dir>/../ui/keys)
//
// Exit status: 0 when the data is valid (and written), 1 when it is not, 2 on bad arguments.
#include "platform/AssetKeyTable.h"
#include "tables/Tables.h"
#include "tools/tablegen/EquipmentTableRules.h"
#include "tools/tablegen/EscapeTableRules.h"
#include "tools/tablegen/GarageTableRules.h"
#include "tools/tablegen/GuideTableRules.h"
#include "tools/tablegen/MergeTableRules.h"
#include "tools/tablegen/StoreTableRules.h"
#include "tools/tablegen/AdTableRules.h"
#include "tools/tablegen/PetrolTableRules.h"
#include "tools/tablegen/RaceTableRules.h"
#include "tools/tablegen/StageTableRules.h"
#include "tools/tablegen/WorldTableRules.h"
#include "tools/tablegen/RowChecks.h"
#include "tools/tablegen/TableSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

namespace fs = std::filesystem;
using namespace Quarvel;
using namespace Quarvel::Tablegen;

namespace {

struct Options {
    fs::path sourceDir;
    fs::path assetDir;
    fs::path stamp;
    fs::path keysDir;
    bool checkOnly = false;
};

bool ParseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") options.checkOnly = true;
        else if (arg == "--stamp" && i + 1 < argc) options.stamp = argv[++i];
        else if (arg == "--keys" && i + 1 < argc) options.keysDir = argv[++i];
        else if (!arg.empty() && arg[0] == '-') return false;
        else positional.push_back(arg);
    }
    if (positional.size() != (options.checkOnly ? 1u : 2u)) return false;
    options.sourceDir = positional[0];
    if (!options.checkOnly) options.assetDir = positional[1];
    return true;
}

TableSources MakeSources() {
    TableSources sources;
    [&]<size_t... P>(std::index_sequence<P...>) { (AddTableSources<P>(sources), ...); }(
        std::make_index_sequence<TableSourceParts>{});
    return sources;
}

// Parses a JSON file; a key written twice in one object is a problem (the parser would keep one).
bool ParseJson(const fs::path& path, const std::string& name, nlohmann::json& doc, SourceReport& report) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::set<std::string>> keys;
    bool duplicate = false;
    auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        else if (event == E::object_end) keys.pop_back();
        else if (event == E::key && !keys.back().insert(parsed.get<std::string>()).second) {
            report.Add({name, "", "", ""}, "the key \"" + parsed.get<std::string>() + "\" occurs twice in one object");
            duplicate = true;
        }
        return true;
    };
    try {
        doc = nlohmann::json::parse(text.str(), callback);
    } catch (const nlohmann::json::exception& e) {
        report.Add({name, "", "", ""}, std::string("not valid JSON: ") + e.what());
        return false;
    }
    return !duplicate;
}

// Reads every source; returns for each whether it was read without a problem. A source that was
// not is validated no further, and no reference into it is checked: its own problems are the news.
std::vector<bool> ReadSources(const Options& options, TableSources& sources, SourceReport& report) {
    std::vector<bool> read;
    std::unordered_set<std::string> expected;
    for (auto& source : sources) {
        const std::string name = std::string(source->AssetName()) + ".json";
        expected.insert(name);
        const fs::path path = options.sourceDir / name;
        const std::string shown = path.string();
        const size_t before = report.Count();
        if (!fs::is_regular_file(path)) {
            report.Add({shown, std::string(source->RegistryName()), "", ""}, "the source file is missing");
        } else {
            nlohmann::json doc;
            if (ParseJson(path, shown, doc, report)) source->Parse(doc, shown, report);
        }
        read.push_back(report.Count() == before);
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(options.sourceDir, ec))
        if (entry.path().extension() == ".json" && !expected.contains(entry.path().filename().string()))
            report.Add({entry.path().string(), "", "", ""}, "no table has this asset name");
    if (ec) report.Add({options.sourceDir.string(), "", "", ""}, "cannot list the folder: " + ec.message());
    return read;
}

// Each table on its own, then, once those hold and the assets load, the rules across tables.
// Returns the assets, or nothing when a problem was found.
std::optional<std::vector<Platform::ResourceFile>> Validate(const Options& options, SourceReport& report) {
    TableSources sources = MakeSources();
    const std::vector<bool> read = ReadSources(options, sources, report);
    KeyIndex keys;
    for (size_t i = 0; i < sources.size(); ++i) {
        sources[i]->AddKeys(keys);
        if (!read[i]) keys[std::string(sources[i]->RegistryName())].unread = true;
    }
    for (size_t i = 0; i < sources.size(); ++i)
        if (read[i]) sources[i]->Validate(keys, report);
    if (report.Count() > 0) return std::nullopt;

    // The game's own reader must accept what was written; anything else is a fault of this tool.
    std::vector<Platform::ResourceFile> assets;
    for (const auto& source : sources) assets.push_back({std::string(source->AssetName()), source->Write()});
    TablesLoadResult loaded = Tables::LoadFrom(assets);
    if (!loaded) {
        report.Add({options.sourceDir.string(), "", "", ""}, "the written assets do not load: " + loaded.error);
        return std::nullopt;
    }
    for (const auto& source : sources) source->CheckAcross(*loaded.tables, report);
    CheckMergeTables(*loaded.tables, options.sourceDir, report);
    CheckEquipmentTables(*loaded.tables, options.sourceDir, report);
    CheckWorldTables(*loaded.tables, options.sourceDir, report);
    CheckStoreTables(*loaded.tables, options.sourceDir, report);
    CheckGarageTables(*loaded.tables, options.sourceDir, report);
    CheckPetrolTables(*loaded.tables, options.sourceDir, report);
    CheckGuideTables(*loaded.tables, options.sourceDir, report);
    CheckAdTables(*loaded.tables, options.sourceDir, report);
    CheckStageTables(*loaded.tables, options.sourceDir, report);
    CheckRaceTables(*loaded.tables, options.sourceDir, report);
    CheckEscapeTables(*loaded.tables, options.sourceDir, report);
    if (report.Count() > 0) return std::nullopt;
    return assets;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

int Fail(const SourceReport& report, const Options& options) {
    report.Print(std::cerr);
    std::cerr << "tablegen: " << report.Count() << " problem(s) in " << options.sourceDir.string()
              << (options.checkOnly ? "" : "; no table assets written") << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << "usage: tablegen <source dir> <asset dir> [--stamp <file>]\n"
                     "       tablegen --check <source dir>\n";
        return 2;
    }
    if (!fs::is_directory(options.sourceDir)) {
        std::cerr << "tablegen: " << options.sourceDir.string() << " is not a folder\n";
        return 2;
    }

    if (options.keysDir.empty()) options.keysDir = options.sourceDir / ".." / "ui" / "keys";
    std::vector<std::string> keyErrors;
    Platform::AssetKeyTable assetKeys = Platform::AssetKeyTable::ReadFolder(options.keysDir.string(), "", keyErrors);
    for (const std::string& error : keyErrors) std::cerr << "tablegen: key table: " << error << '\n';
    if (!keyErrors.empty()) return 1;
    SetAssetKeys(&assetKeys);

    SourceReport report;
    std::optional<std::vector<Platform::ResourceFile>> assets = Validate(options, report);
    if (!assets) return Fail(report, options);
    if (options.checkOnly) return 0;

    std::error_code ec;
    fs::create_directories(options.assetDir, ec);
    for (const auto& asset : *assets) {
        const fs::path path = options.assetDir / (asset.name + ".bytes");
        if (!WriteFile(path, asset.bytes)) {
            std::cerr << "tablegen: cannot write " << path.string() << '\n';
            return 1;
        }
    }
    if (!options.stamp.empty() && !WriteFile(options.stamp, {})) {
        std::cerr << "tablegen: cannot write " << options.stamp.string() << '\n';
        return 1;
    }
    return 0;
}
