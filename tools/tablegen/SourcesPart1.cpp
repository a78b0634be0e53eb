// Part 1 of the table sources (see TableSourceParts).
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

template void AddTableSources<1>(TableSources& sources);

} // namespace Quarvel::Tablegen
