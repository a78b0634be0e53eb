#pragma once
// Helpers of the table tests: the shipped assets, and assets made from rows.
#include "platform/ResourceFolder.h"
#include "tables/TableByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TableTest {

// The 74 assets the build wrote from data/tables (VORLANE_DATA/Configs).
const std::vector<Platform::ResourceFile>& ShippedAssets();

// A copy of the shipped assets with one asset's bytes replaced (or removed when `bytes` is null).
std::vector<Platform::ResourceFile> WithAsset(const std::string& name, const std::vector<uint8_t>* bytes);

// An asset of the given rows: the row count, then each row in its wire form.
template <class Row>
std::vector<uint8_t> AssetOf(const std::vector<Row>& rows) {
    Quarvel::TableByteWriter w;
    w.WriteRows(rows);
    return w.Take();
}

// Broken assets: TbFeature with the key 7 twice; TbStageConfig whose map holds Orange twice.
std::vector<uint8_t> DuplicateKeyFeatures();
std::vector<uint8_t> DuplicateMapKeyStageConfig();

std::string SourceDir();   // VORLANE_SOURCE
std::string DataDir();     // VORLANE_DATA
std::string TablegenPath(); // the tablegen the build made

} // namespace TableTest
