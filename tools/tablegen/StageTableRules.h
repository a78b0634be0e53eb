#pragma once
// The rules of the chapter, stage and sub-stage tables that span more than one table or row:
// checked on the loaded tables, each problem named by file, table, row and field. (That the ids
// name rows at all is checked with the field declarations.)
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckStageTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
