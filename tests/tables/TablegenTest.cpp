// The table generator run as the build runs it: on the shipped sources, and on broken copies.
#include "TableTestData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun Tablegen(const std::string& args) {
    ToolRun run;
    const std::string command = TableTest::TablegenPath() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A scratch copy of the shipped table sources, with the key table the asset-key fields name
// beside them where tablegen looks by default.
class SourceCopy {
public:
    SourceCopy() : dir_(folder_.Path()) {
        fs::copy(Shipped(), dir_ / "tables");
        fs::create_directories(dir_ / "ui");
        fs::copy(Shipped() / ".." / "ui" / "keys", dir_ / "ui" / "keys");
    }

    static fs::path Shipped() { return fs::path(TableTest::SourceDir()) / "data" / "tables"; }
    fs::path Tables() const { return dir_ / "tables"; }
    fs::path Out() const { return dir_ / "out"; }

    // Replaces `from` by `to` in one source file; the text must be there.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadText(Tables() / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " no longer contains " << from;
        text.replace(at, from.size(), to);
        WriteText(Tables() / file, text);
    }

private:
    TestSupport::TempFolder folder_{"tablegen-test"};
    fs::path dir_;
};

TEST(Tablegen, ShippedSourcesGiveTheBuiltAssets) {
    SourceCopy copy;
    ToolRun run = Tablegen(copy.Tables().string() + " " + copy.Out().string());
    ASSERT_EQ(run.status, 0) << run.output;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(copy.Out())) {
        ++count;
        const fs::path built = fs::path(TableTest::DataDir()) / "Configs" / entry.path().filename();
        EXPECT_EQ(ReadText(entry.path()), ReadText(built)) << built << " was not made from the current sources";
    }
    EXPECT_EQ(count, 74u);
}

TEST(Tablegen, BrokenSourceNamesTableRowAndField) {
    SourceCopy copy;
    const fs::path fixtures = fs::path(TableTest::SourceDir()) / "tests" / "tables" / "fixtures" / "broken";
    for (const auto& entry : fs::directory_iterator(fixtures))
        fs::copy_file(entry.path(), copy.Tables() / entry.path().filename(), fs::copy_options::overwrite_existing);

    ToolRun run = Tablegen(copy.Tables().string() + " " + copy.Out().string());
    EXPECT_EQ(run.status, 1);
    // A dangling id, a looping chain and a short list, each with table, row and field.
    EXPECT_NE(run.output.find("TbMergeGrid, row 3 (Id 3), field GroupId: id 99 names no row of TbMergeGridGroup"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("TbMergeGrid, row 3 (Id 3), field NextId: the chain loops: 2 -> 3 -> 2"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("TbMapConfig, row 1, field CarSpeedUpClips: has 2 elements, needs at least 3"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3 problem(s)"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(copy.Out())) << "assets were written from broken data";
}

// The asset key table that fields marked AssetKey name is read first; a fault in it stops the run.
TEST(Tablegen, BrokenKeyTableNamesFileAndLine) {
    SourceCopy copy;
    const fs::path keys = copy.Tables().parent_path() / "ui" / "keys";
    fs::create_directories(keys);
    WriteText(keys / "a.keys", "ES_A ui/widgets/ES_A\nES_A ui/widgets/ES_B\n");
    ToolRun run = Tablegen("--check " + copy.Tables().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("a.keys:2: the key 'ES_A' is listed twice"), std::string::npos) << run.output;
    ToolRun named = Tablegen("--check --keys " + (fs::path(TableTest::SourceDir()) / "data" / "ui" / "keys").string() + " " +
                             copy.Tables().string());
    EXPECT_EQ(named.status, 0) << named.output;
}

struct EditCase {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

TEST(Tablegen, SourceProblems) {
    const EditCase cases[] = {
        {"tbaudioconfig.json", "\"rows\": [\n", "\"rows\": [\n    {},\n", "TbAudioConfig: a one-row table needs exactly 1 row, found 2"},
        {"tbfeature.json", "\"Id\": 2,", "\"Id\": 1,", "TbFeature, row 2 (Id 1), field Id: the key 1 is already used by row 1 (Id 1)"},
        {"tbnumberunit.json", "\"Symbol\": \"M\"", "\"Symbol\": \"K\"", "field Symbol: the value K is already used by row 1 (Id 0)"},
        {"tbequipstorepage.json", "\"Type\": \"RoofPage\"", "\"Type\": \"SeatPage\"", "field Type: the value SeatPage is already used"},
        {"tbsidebarad.json", "\"Id\": 2,", "\"Id\": 3,", "TbSideBarAd, row 2 (Id 3), field Id: Id 3 differs from Type AutoTap (2)"},
        {"tbflyingobject.json", "\"Id\": 5,", "\"Id\": 6,", "TbFlyingObject, row 5 (Id 6), field Id: Id 6 differs from Type PartsChest (5)"},
        {"tbidleconfig.json", "\"TapTipShowDuration\": 10000", "\"TapTipShowDuration\": 99",
         "field TapTipShowDuration: a repeated timer of 99 ms"},
        {"tbcityescapeconfig.json", "\"CityEscapeDuration\": 60.0", "\"CityEscapeDuration\": 0.9",
         "field CityEscapeDuration: a repeated timer of 0 ms"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {0\"", "field EN: the placeholder at position 6 is not closed"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage }\"", "field EN: a lone '}' at position 6"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {x}\"", "field EN: the placeholder at position 6 has no index"},
        {"tbcityescapeconfig.json", "\"NpcNum\": 3", "\"NpcNum\": 4", "field NpcCarUnitList: has 3 elements, needs at least 4"},
        {"tbcityescapeconfig.json", "\"NpcNum\": 3", "\"NpcNum\": 4", "field RankMulList: has 4 elements, needs at least 5"},
        {"tbstageconfig.json", "\"Green\": 0.6, ", "", "field ShiftColorTimeDict: has no entry for Green"},
        {"tbequipstoreitem.json", "\"Param\": 4001", "\"Param\": 4003", "field Rewards[0].Param: id 4003 names no row of TbItem"},
        {"tbsubstage.json", "\"EnemyId\": 202", "\"EnemyId\": 0", "field EnemyId: id 0 names no row of TbUnit"},
        {"tbmergegridgroup.json", "\"PreUnlockId\": 1", "\"PreUnlockId\": 5", "field UnlockInfo.PreUnlockId: id 5 names no row of TbMergeGridGroup"},
        {"tbguide.json", "\"NextId\": 0", "\"NextId\": 18", "TbGuide, row 17 (Id 17), field NextId: id 18 names no row of TbGuide"},
        {"tbitem.json", "\"Name\": \"Item/Body_1\"", "\"Nmae\": \"Item/Body_1\"", "field Nmae: no such field in DocItem"},
        {"tbitem.json", "\"Id\": 1001", "\"Id\": \"1001\"", "field Id: expected a whole number, found the text \"1001\""},
        {"tbitem.json", "\"Id\": 1001", "\"Id\": 4294967296", "field Id: 4294967296 does not fit a 32-bit integer"},
        {"tbcommonconfig.json", "\"Type\": \"Gem\"", "\"Type\": \"Gold\"",
         "field OriginGemCurrency.Type: \"Gold\" is not one of None, Money, Gem, Petrol, AdTicket"},
        {"tbcommonconfig.json", "\"ADRewardMul\": 2", "\"ADRewardMul\": 2, \"ADRewardMul\": 3", "the key \"ADRewardMul\" occurs twice"},
        {"tbrateconfig.json", "\"RateFeatureId\": 14}", "\"RateFeatureId\": 14", "not valid JSON"},
        {"tbrateconfig.json", "\"TbRateConfig\"", "\"TbRate\"", "\"table\" must be \"TbRateConfig\""},
        {"tbquest.json", "\"Type\": \"Money\", \"Image\": \"Icon/Reward/Money\", \"Count\": 5, \"Param\": 2",
         "\"Type\": \"SaiBi\", \"Image\": \"Icon/Reward/Money\", \"Count\": 5, \"Param\": 2",
         "field Reward.Type: reward kind SaiBi is never paid"},
        {"tbquest.json", "\"Type\": \"Money\", \"Image\": \"Icon/Reward/Money\", \"Count\": 5, \"Param\": 2",
         "\"Type\": \"Equipment\", \"Image\": \"Icon/Reward/Money\", \"Count\": 5, \"Param\": 2",
         "field Reward.Type: reward kind Equipment is never paid"},
        {"tbquest.json", "\"Count\": 5, \"Param\": 2", "\"Count\": 5, \"Param\": 309",
         "field Reward.Param: a money reward of 10^309 x 5 is beyond what a double holds"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        SourceCopy copy;
        copy.Edit(c.file, c.from, c.to);
        ToolRun run = Tablegen("--check " + copy.Tables().string());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

TEST(Tablegen, MissingAndUnknownFiles) {
    SourceCopy copy;
    fs::rename(copy.Tables() / "tbprofitboost.json", copy.Tables() / "tbprofitboosts.json");
    ToolRun run = Tablegen("--check " + copy.Tables().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("tbprofitboost.json: TbProfitBoost: the source file is missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tbprofitboosts.json: no table has this asset name"), std::string::npos) << run.output;

    EXPECT_EQ(Tablegen("").status, 2);
    EXPECT_EQ(Tablegen("--check " + (copy.Tables() / "nothing").string()).status, 2);
}

} // namespace
