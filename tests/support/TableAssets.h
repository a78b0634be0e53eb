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
// VORLANE_SOURCE; run by hand, the source tree this file was compiled from.
std::string SourceDir();

// The assets of <data>/Configs, read once.
const std::vector<Platform::ResourceFile>& ShippedAssets();

// The shipped assets, in their order, with the bytes of each named asset replaced by the given
// ones. Throws std::invalid_argument for a name no shipped asset has, so a misspelt name cannot
// leave a test on the shipped rows.
std::vector<Platform::ResourceFile> ShippedAssetsWith(const std::vector<Platform::ResourceFile>& replacements);
std::vector<Platform::ResourceFile> ShippedAssetsWith(const std::string& name, std::vector<uint8_t> bytes);
// The shipped assets without the named one (throws like ShippedAssetsWith).
std::vector<Platform::ResourceFile> ShippedAssetsWithout(const std::string& name);

// An asset of the given rows: the row count, then each row in its wire form.
template <class Row>
std::vector<uint8_t> AssetOf(const std::vector<Row>& rows) {
    Quarvel::TableByteWriter w;
    w.WriteRows(rows);
    return w.Take();
}

} // namespace TestSupport
