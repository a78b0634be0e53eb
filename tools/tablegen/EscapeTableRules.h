#pragma once
// The rules of the chase tables that span more than one table or field: checked on the loaded
// tables, each problem named by file, table, row and field.
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckEscapeTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
