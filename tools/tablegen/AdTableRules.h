#pragma once
// The rules of the advert and analytics event names: checked on the loaded tables.
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckAdTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
