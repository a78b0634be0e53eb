#pragma once
// The table assets the build wrote, and assets made from rows, for every test and benchmark.
#include "platform/ResourceFolder.h"
#include "tables/TableByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// VORLANE_DATA; run by hand, <build>/data next to the binary's folder (<build>/tests, <build>/bench).
std::string DataDir();

// The assets of <data>/Configs, read once.
const std::vector<Platform::ResourceFile>& ShippedAssets();

// An asset of the given rows: the row count, then each row in its wire form.
template <class Row>
std::vector<uint8_t> AssetOf(const std::vector<Row>& rows) {
    Quarvel::TableByteWriter w;
    w.WriteRows(rows);
    return w.Take();
}

} // namespace TestSupport
