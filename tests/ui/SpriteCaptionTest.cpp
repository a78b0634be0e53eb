// The stand-in captions of the shipped sprites are localisation keys: a picture shows the name of
// what it shows in the player's language, and a part reads the same on the board as in the store.
#include "platform/TextSpriteSet.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Every "file: text" of the sprite lists' text= values.
std::vector<std::pair<std::string, std::string>> Captions() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::filesystem::path folder = std::filesystem::path(TestSupport::DataDir()) / "ui" / "sprites";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".sprites") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(" text=");
            if (line.starts_with("#") || at == std::string::npos) continue;
            const size_t end = line.find(' ', at + 6);
            out.emplace_back(entry.path().filename().string(), line.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6));
        }
    }
    return out;
}

TEST(SpriteCaptions, EveryCaptionWithWordsIsALocalisedKey) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const auto captions = Captions();
    ASSERT_GT(captions.size(), 50u);
    for (const auto& [file, text] : captions) {
        // A symbol ("$") shows as written; anything with letters names a row of the table.
        if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); })) continue;
        EXPECT_FALSE(L10NHelper::GetValue(text).empty()) << file << ": " << text << " has no localisation row";
        EXPECT_NE(Platform::TextSpriteSet::ShownText(text), text) << file << ": " << text;
    }
    EXPECT_EQ(Platform::TextSpriteSet::ShownText("$"), "$");
    EXPECT_EQ(Platform::TextSpriteSet::ShownText("Currency/Gem"), "Gems");
}

TEST(SpriteCaptions, AStorePartReadsOneName) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const Tables& tables = *TableConfigComponent::Instance->tables;
    int checked = 0;
    for (const auto& row : tables.TbEquipStoreItem.DataList()) {
        ASSERT_FALSE(row.Rewards.empty());
        const auto* part = tables.TbItem.GetOrDefault(row.Rewards[0].Param);
        ASSERT_NE(part, nullptr) << row.Id;
        EXPECT_EQ(row.Name, part->Name) << "store item " << row.Id;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(L10NHelper::GetValue("Item/Roof_2"), "Scoop");
}

} // namespace
