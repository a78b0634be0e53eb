#pragma once
// Helpers of the table tests: the shipped assets, and assets made from rows.
#include "platform/ResourceFolder.h"
#include "support/TableAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TableTest {

// The 74 assets the build wrote from data/tables (VORLANE_DATA/Configs).
using TestSupport::ShippedAssets;

// A copy of the shipped assets with one asset's bytes replaced (or removed when `bytes` is null).
std::vector<Platform::ResourceFile> WithAsset(const std::string& name, const std::vector<uint8_t>* bytes);

using TestSupport::AssetOf;

// Broken assets: TbFeature with the key 7 twice; TbStageConfig whose map holds Orange twice.
std::vector<uint8_t> DuplicateKeyFeatures();
std::vector<uint8_t> DuplicateMapKeyStageConfig();

using TestSupport::SourceDir; // VORLANE_SOURCE
using TestSupport::DataDir;   // VORLANE_DATA
std::string TablegenPath();   // the tablegen the build made

} // namespace TableTest
