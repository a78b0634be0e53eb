// The dictionary of template references: stored and loaded like the other engine dictionaries,
// each key keeping the very reference it was given.
#include "ui/assets/AssetRefSceneObjectEngineDict.h"

#include <gtest/gtest.h>

using namespace Quarvel;

TEST(AssetRefSceneObjectEngineDict, LoadsTheStoredReferencesThemselves) {
    auto car = AssetRefSceneObject::Make("Car_01");
    auto cop = AssetRefSceneObject::Make("Police_01");
    AssetRefSceneObjectEngineDict dict;
    EXPECT_TRUE(dict.keyData.empty());
    EXPECT_TRUE(dict.valueData.empty());
    dict.Set("cop", cop);
    dict.Set("car", car);
    dict.OnBeforeSerialize();
    ASSERT_EQ(dict.keyData, (std::vector<std::string>{"cop", "car"}));
    ASSERT_EQ(dict.valueData.size(), 2u);

    // Three keys, two references, one key twice: two entries, the later reference wins.
    dict.keyData = {"car", "car", "spare"};
    dict.valueData = {cop, car};
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.Count(), 1u);
    EXPECT_EQ(dict["car"], car);
    EXPECT_EQ(dict["car"]->key, "Car_01");
    EXPECT_FALSE(dict.ContainsKey("spare"));
    EXPECT_FALSE(dict.ContainsKey("cop"));
}
