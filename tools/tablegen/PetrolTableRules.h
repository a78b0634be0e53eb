#pragma once
// The rules of the petrol and offline-revenue configurations: checked on the loaded tables.
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckPetrolTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
