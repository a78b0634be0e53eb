#pragma once
// The rules of the beginner-guide tables: each row's script names a registered handler of its
// kind, a step's Params are as long as its handler reads and name rows that exist, and there is
// one guide at most (its steps wait on the one wait of their kind).
#include "tools/tablegen/SourceReport.h"

#include <filesystem>

namespace Quarvel {
class Tables;
}

namespace Quarvel::Tablegen {

void CheckGuideTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report);

} // namespace Quarvel::Tablegen
