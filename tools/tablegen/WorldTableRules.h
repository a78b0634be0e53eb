#pragma once
// The rules that tie the chapters to the idle world's environments: checked on the loaded tables.
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckWorldTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
