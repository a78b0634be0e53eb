// Part 0 of the table sources (see TableSourceParts).
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

template void AddTableSources<0>(TableSources& sources);

} // namespace Quarvel::Tablegen
