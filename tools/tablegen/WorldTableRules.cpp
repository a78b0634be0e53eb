#include "tools/tablegen/WorldTableRules.h"

#include "tables/Tables.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Quarvel::Tablegen {

// A chapter win unlocks its environment on the start world's chain and makes it current; an
// environment off that chain is never reached, and one before the previous chapter's would move
// the world back.
void CheckWorldTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    const auto* world = tables.TbWorld.GetOrDefault(tables.TbWorldConfig.WorldStartId);
    if (world == nullptr) return; // the reference rule reports it
    std::unordered_map<int32_t, int> position;
    std::unordered_set<int32_t> seen;
    for (const auto* row = tables.TbWorldEnvironment.GetOrDefault(world->EnvironmentId);
         row != nullptr && seen.insert(row->Id).second; row = tables.TbWorldEnvironment.GetOrDefault(row->NextId))
        position[row->Id] = static_cast<int>(position.size());

    const std::string file = (sourceDir / (std::string(TbChapter::AssetName) + ".json")).string();
    const auto& chapters = tables.TbChapter.DataList();
    int previous = -1;
    int32_t previousId = 0;
    for (size_t i = 0; i < chapters.size(); ++i) {
        const int32_t id = chapters[i].WorldEnvironmentId;
        if (id <= 0) continue;
        const SourcePlace place{file, std::string(TbChapter::RegistryName),
                                "row " + std::to_string(i + 1) + " (Id " + std::to_string(chapters[i].Id) + ")",
                                "WorldEnvironmentId"};
        auto at = position.find(id);
        if (at == position.end()) {
            report.Add(place, "environment " + std::to_string(id) + " is not on the start world's environment chain");
            continue;
        }
        if (at->second < previous)
            report.Add(place, "environment " + std::to_string(id) + " comes before environment " +
                                  std::to_string(previousId) + " of an earlier chapter");
        previous = at->second;
        previousId = id;
    }
}

} // namespace Quarvel::Tablegen
