#pragma once
// The rules of the leaderboard and race-series tables that the field declarations cannot state:
// checked on the loaded tables, each problem named by file, table, row and field.
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckRaceTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
