/*
 * Builds input for the table tests: shipped assets with one replaced or removed, and two encoded
 * tables that each repeat a key.
 */
#include "TableTestData.h"

#include "tables/TableRowCodec.h"
#include "tables/rows/ItemRows.h"
#include "tables/rows/RaceRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace TableTest {

std::string TablegenPath() { return (std::filesystem::path(DataDir()).parent_path() / "tools" / "tablegen").string(); }

std::vector<Platform::ResourceFile> WithAsset(const std::string& name, const std::vector<uint8_t>* bytes) {
    try {
        return bytes ? TestSupport::ShippedAssetsWith(name, *bytes) : TestSupport::ShippedAssetsWithout(name);
    } catch (const std::invalid_argument& e) {
        // An unknown asset name fails the test but still returns the full set, so the caller has
        // valid data to continue with.
        ADD_FAILURE() << e.what();
        return ShippedAssets();
    }
}

std::vector<uint8_t> DuplicateKeyFeatures() {
    Quarvel::DocFeature feature;
    feature.Id = 7;
    feature.Params = {1};
    return AssetOf(std::vector<Quarvel::DocFeature>{feature, feature});
}

std::vector<uint8_t> DuplicateMapKeyStageConfig() {
    using namespace Quarvel;
    DocStageConfig stage;
    TableByteWriter w;
    w.WriteInt(1);
    // Fields are written in the order ForEach visits them, after the row count 1. The map is
    // written by hand as size 2 and two Orange entries, 0.5 and 0.7, because a filled map could
    // not hold the same key twice.
    DocStageConfig::Fields().ForEach([&](const auto& field) {
        if (field.name != "ShiftColorTimeDict") return RowCodec::WriteValue(w, stage.*(field.member));
        w.WriteSize(2);
        for (float seconds : {0.5f, 0.7f}) {
            w.WriteInt(static_cast<int32_t>(ShiftType::Orange));
            w.WriteFloat(seconds);
        }
    });
    return w.Take();
}

} // namespace TableTest
