// Part 4 of the table sources (see TableSourceParts).
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

template void AddTableSources<4>(TableSources& sources);

} // namespace Quarvel::Tablegen
