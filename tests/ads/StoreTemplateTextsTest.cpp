// The texts of the store's templates are localisation rows: every key the five templates bind
// reads in English, so no label shows its bare key.
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "tables/L10NHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Collects every quoted value behind key=", several to a line if need be, repeats included. The
// mark is five characters long: in key="a/b" the closing quote is at 8, so three characters are
// taken from 5. A file that cannot be opened gives an empty list, which is why the test checks
// first that it exists.
std::vector<std::string> KeysOf(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        for (size_t at = line.find("key=\""); at != std::string::npos; at = line.find("key=\"", at + 1)) {
            const size_t end = line.find('"', at + 5);
            keys.push_back(line.substr(at + 5, end - at - 5));
        }
    return keys;
}

TEST(StoreTemplateTexts, EveryKeyOfTheStoresTemplatesHasAnEnglishRow) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const std::filesystem::path ui = std::filesystem::path(TestSupport::DataDir()) / "ui";
    size_t keys = 0;
    for (const char* file : {"widgets/ESGemTradeAdItem.ui", "widgets/ESPetrolTradeAdItem.ui", "widgets/ESRemoveAdCountDown.ui",
                             "windows/UI_GetGem.ui", "windows/UI_InGameStore.ui"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::exists(ui / file));
        for (const std::string& key : KeysOf(ui / file)) {
            EXPECT_FALSE(L10NHelper::GetValue(key).empty()) << key;
            // A text equal to its key counts as missing too, since the label would then show the
            // bare key.
            EXPECT_NE(L10NHelper::GetValue(key), key) << key;
            ++keys;
        }
    }
    // Guards against passing without having checked anything, should the templates stop matching
    // the search.
    EXPECT_GE(keys, 10u);
    // Two rows are compared word for word, with their {0} still unfilled.
    EXPECT_EQ(L10NHelper::GetValue("获得钻石界面/描述"), "Watch an advert for {0} gems?");
    EXPECT_EQ(L10NHelper::GetValue("InGameStore/Watch"), "Watch {0}");
}

} // namespace
