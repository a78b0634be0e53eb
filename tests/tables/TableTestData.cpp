#include "TableTestData.h"

#include "tables/TableRowCodec.h"
#include "tables/rows/ItemRows.h"
#include "tables/rows/RaceRows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace TableTest {

std::string SourceDir() {
    const char* dir = std::getenv("VORLANE_SOURCE");
    if (dir) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string TablegenPath() { return (std::filesystem::path(DataDir()).parent_path() / "tools" / "tablegen").string(); }

std::vector<Platform::ResourceFile> WithAsset(const std::string& name, const std::vector<uint8_t>* bytes) {
    std::vector<Platform::ResourceFile> out;
    bool found = false;
    for (const auto& asset : ShippedAssets()) {
        if (asset.name != name) {
            out.push_back(asset);
            continue;
        }
        found = true;
        if (bytes) out.push_back({name, *bytes});
    }
    EXPECT_TRUE(found) << "no shipped asset " << name;
    return out;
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
