// The table generator run as the build runs it: on the shipped sources, and on broken copies.
#include "TableTestData.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using TestSupport::ToolRun;

// The result carries the exit status and the printed text. In these tests status 0 means no
// problems, 1 means problems were found in the data, and 2 is expected when the arguments are
// empty or name a folder that does not exist.
ToolRun Tablegen(const std::string& args) { return TestSupport::RunTool(TableTest::TablegenPath() + " " + args); }

// Binary mode keeps each byte as stored, which the comparison of generated assets relies on. A
// file that cannot be opened gives an empty string, so a missing file shows up as a difference in
// the comparison or as text that Edit cannot find.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file, and binary mode keeps the line ends that ReadText returned, so an edit
// changes nothing but the intended text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A scratch copy of the shipped table sources, with the key table the asset-key fields name
// beside them where tablegen looks by default.
class SourceCopy {
public:
    // The key table goes with the sources, where tablegen looks for it by default.
    SourceCopy() : dir_(folder_.Path()) {
        // The copy creates the tables folder itself and takes the files directly inside the source
        // folder.
        fs::copy(Shipped(), dir_ / "tables");
        // The ui folder has to exist first, because the copy after it creates only the last folder
        // of its target path.
        fs::create_directories(dir_ / "ui");
        fs::copy(Shipped().parent_path() / "ui" / "keys", dir_ / "ui" / "keys");
    }

    static fs::path Shipped() { return fs::path(TableTest::SourceDir()) / "data" / "tables"; }
    fs::path Tables() const { return dir_ / "tables"; }
    // Nothing here creates this folder. It exists only once tablegen has written to it, which lets
    // a test use its absence as proof that no output was made.
    fs::path Out() const { return dir_ / "out"; }

    // Replaces `from` by `to` in one source file; the text must be there.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadText(Tables() / file);
        // Only the first match is replaced, so the text must be specific enough to hit the
        // intended row. Where a text occurs in several rows, the earliest one in the file is
        // edited.
        const size_t at = text.find(from);
        // On failure this leaves only Edit, not the calling test. The caller then checks an
        // unedited copy, which is expected to pass, so its demand for status 1 fails too and the
        // message here gives the cause.
        ASSERT_NE(at, std::string::npos) << file << " no longer contains " << from;
        text.replace(at, from.size(), to);
        WriteText(Tables() / file, text);
    }

private:
    // Must stay declared before dir_, since members are initialised in declaration order and dir_
    // is built from this folder's path. It also keeps the scratch folder in existence for as long
    // as the copy is used.
    TestSupport::TempFolder folder_{"tablegen-test"};
    fs::path dir_;
};

TEST(Tablegen, ShippedSourcesGiveTheBuiltAssets) {
    SourceCopy copy;
    // This is a full run with an output folder, unlike the runs with --check, which are given only
    // the sources.
    ToolRun run = Tablegen(copy.Tables().string() + " " + copy.Out().string());
    ASSERT_EQ(run.status, 0) << run.output;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(copy.Out())) {
        ++count;
        const fs::path built = fs::path(TableTest::DataDir()) / "Configs" / entry.path().filename();
        // The comparison is byte for byte, so a change to the sources or to the generator without
        // a new build of the assets fails here, naming the asset.
        EXPECT_EQ(ReadText(entry.path()), ReadText(built)) << built << " was not made from the current sources";
    }
    // Without the count, an output folder holding too few assets could pass, because the loop
    // compares only what it finds there.
    EXPECT_EQ(count, 74u);
}

TEST(Tablegen, BrokenSourceNamesTableRowAndField) {
    SourceCopy copy;
    const fs::path fixtures = fs::path(TableTest::SourceDir()) / "tests" / "tables" / "fixtures" / "broken";
    // The fixtures replace shipped files of the same name and the rest stay as shipped, so
    // references into the other tables still resolve and the faults come from the fixtures.
    for (const auto& entry : fs::directory_iterator(fixtures))
        fs::copy_file(entry.path(), copy.Tables() / entry.path().filename(), fs::copy_options::overwrite_existing);

    // One run has to collect all three faults, which lie in two different tables, rather than stop
    // at the first.
    ToolRun run = Tablegen(copy.Tables().string() + " " + copy.Out().string());
    EXPECT_EQ(run.status, 1);
    // A dangling id, a looping chain and a short list, each with table, row and field.
    EXPECT_NE(run.output.find("TbMergeGrid, row 3 (Id 3), field GroupId: id 99 names no row of TbMergeGridGroup"),
              std::string::npos) << run.output;
    // The report prints the path of the loop: row 2 names 3 as its next and row 3 names 2 again,
    // giving 2 -> 3 -> 2.
    EXPECT_NE(run.output.find("TbMergeGrid, row 3 (Id 3), field NextId: the chain loops: 2 -> 3 -> 2"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("TbMapConfig, row 1, field CarSpeedUpClips: has 2 elements, needs at least 3"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3 problem(s)"), std::string::npos) << run.output;
    // Even the tables without a fault must not be written: one problem anywhere holds back the
    // whole output, so a mixed set of new and old assets cannot arise.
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
    // The faulty a.keys still lies beside the same sources. Success here therefore shows that
    // --keys replaces the default folder instead of adding to it.
    ToolRun named = Tablegen("--check --keys " + (fs::path(TableTest::SourceDir()) / "data" / "ui" / "keys").string() + " " +
                             copy.Tables().string());
    EXPECT_EQ(named.status, 0) << named.output;
}

// One text replacement and the problem it must cause. The expected text is searched for within the
// output, so it may be just the part of a message that matters.
struct EditCase {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

// Checks a copy of the shipped sources with the case's edit made; the check must fail.
ToolRun CheckEdited(const EditCase& c, SourceCopy& copy) {
    copy.Edit(c.file, c.from, c.to);
    ToolRun run = Tablegen("--check " + copy.Tables().string());
    // Status 1 is required exactly, so a run that ends with 2 because it could not start does not
    // count as a found problem.
    EXPECT_EQ(run.status, 1);
    return run;
}

// Each edit fails the check with its expected problem in the report.
template <size_t N>
void ExpectProblems(const EditCase (&cases)[N]) {
    for (const EditCase& c : cases) {
        // All cases run inside one test, so the trace tells which file and replacement a failure
        // belongs to.
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        // A new copy for each case keeps edits from adding up; otherwise a problem left by an
        // earlier case could hide that the current edit is not detected.
        SourceCopy copy;
        ToolRun run = CheckEdited(c, copy);
        // Further problems in the output are allowed, since one edit can break several rules at
        // once.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// Covers faults that show in the JSON itself, in the type or range of a field, in unique keys and
// in ids that point to other rows. Each edit starts from sources that pass, so the reported
// problem comes from that edit.
TEST(Tablegen, SourceProblems) {
    // Positions in a text count from 0: in "Stage {0" the brace follows six characters and is
    // reported at 6. NpcNum sets two minimum lengths: with 6, the list of 5 car units is too
    // short; with 4, those 5 suffice, but the rank multipliers must number 4 + 1 = 5 and there are
    // 4. The value 4294967296 is 2^32, just past any 32-bit integer, and 10^309 exceeds the
    // largest double, about 1.8 x 10^308.
    const EditCase cases[] = {
        {"tbaudioconfig.json", "\"rows\": [\n", "\"rows\": [\n    {},\n", "TbAudioConfig: a one-row table needs exactly 1 row, found 2"},
        {"tbfeature.json", "\"Id\": 2,", "\"Id\": 1,", "TbFeature, row 2 (Id 1), field Id: the key 1 is already used by row 1 (Id 1)"},
        {"tbnumberunit.json", "\"Symbol\": \"M\"", "\"Symbol\": \"K\"", "field Symbol: the value K is already used by row 1 (Id 0)"},
        {"tbequipstorepage.json", "\"Type\": \"RoofPage\"", "\"Type\": \"SeatPage\"", "field Type: the value SeatPage is already used"},
        {"tbsidebarad.json", "\"Id\": 2,", "\"Id\": 3,", "TbSideBarAd, row 2 (Id 3), field Id: Id 3 differs from Type AutoTap (2)"},
        {"tbflyingobject.json", "\"Id\": 5,", "\"Id\": 6,", "TbFlyingObject, row 5 (Id 6), field Id: Id 6 differs from Type PartsChest (5)"},
        {"tbflyingobject.json", "\"UIIndex\": 4,", "\"UIIndex\": 5,", "field UIIndex: is 5; the gift window has arts 0 to 4"},
        {"tbflyingobject.json", "\"TemplatePath\": \"Gifts/Gift_2\"", "\"TemplatePath\": \"Gifts/Nope\"", "field TemplatePath:"},
        {"tbflyingobject.json", "\"IconPathLight\": \"Icon/Gift/2_Light\"", "\"IconPathLight\": \"Nope/2\"", "field IconPathLight:"},
        {"tbflyingobject.json", "\"Value\": 60.0", "\"Value\": -1.0", "TbFlyingObject, row 1 (Id 1), field Value:"},
        {"tbflyingobject.json", "\"HasRewardValue\": true,\n      \"RewardValue\": 600.0", "\"HasRewardValue\": false,\n      \"RewardValue\": 600.0",
         "field HasRewardValue: neither HasValue nor HasRewardValue"},
        {"tbflyingobjectconfig.json", "\"FlyingObjectSpawnDuration\": 120000", "\"FlyingObjectSpawnDuration\": 99",
         "field FlyingObjectSpawnDuration: is 99 ms"},
        {"tbcommonconfig.json", "\"FlyingObjectTotalTime\": 20.0", "\"FlyingObjectTotalTime\": 0.0", "field FlyingObjectTotalTime:"},
        {"tbidleconfig.json", "\"TapTipShowDuration\": 8000", "\"TapTipShowDuration\": 99",
         "field TapTipShowDuration: a repeated timer of 99 ms"},
        {"tbcityescapeconfig.json", "\"CityEscapeDuration\": 60.0", "\"CityEscapeDuration\": 0.9",
         "field CityEscapeDuration: a repeated timer of 0 ms"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {0\"", "field EN: the placeholder at position 6 is not closed"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage }\"", "field EN: a lone '}' at position 6"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {x}\"", "field EN: the placeholder at position 6 has no index"},
        {"tbcityescapeconfig.json", "\"NpcNum\": 3", "\"NpcNum\": 6", "field NpcCarUnitList: has 5 elements, needs at least 6"},
        {"tbcityescapeconfig.json", "\"NpcNum\": 3", "\"NpcNum\": 4", "field RankMulList: has 4 elements, needs at least 5"},
        {"tbstageconfig.json", "\"Green\": 1.8, ", "", "field ShiftColorTimeDict: has no entry for Green"},
        {"tbequipstoreitem.json", "\"Param\": 4001", "\"Param\": 4009", "field Rewards[0].Param: id 4009 names no row of TbItem"},
        {"tbsubstage.json", "\"EnemyId\": 212", "\"EnemyId\": 0", "field EnemyId: id 0 names no row of TbUnit"},
        {"tbmergegridgroup.json", "\"PreUnlockId\": 1", "\"PreUnlockId\": 5", "field UnlockInfo.PreUnlockId: id 5 names no row of TbMergeGridGroup"},
        {"tbguide.json", "\"NextId\": 0", "\"NextId\": 18", "TbGuide, row 17 (Id 17), field NextId: id 18 names no row of TbGuide"},
        {"tbitem.json", "\"Name\": \"Item/Frame_1\"", "\"Nmae\": \"Item/Frame_1\"", "field Nmae: no such field in DocItem"},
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
    ExpectProblems(cases);
}

// Values the game could not use as meant, and rules that hold between tables: each names the
// table, the row and the field.
TEST(Tablegen, ValueAndCrossTableRules) {
    // A placeholder may hold only an index: {0:N0} and {0,5} are refused because of the format and
    // the width. The index sets are compared with the English text, so {1} in DE against {0} in EN
    // is reported on the DE field, as is a CN text with no placeholder at all on its own field.
    const EditCase cases[] = {
        // Placeholders as the game's formatter reads them, alike in every language.
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {0:N0}\"",
         "(Key \"地图/阶段\"), field EN: the placeholder {0:N0} at position 6 is not a plain index"},
        {"tbl10n.json", "\"EN\": \"Stage {0}\"", "\"EN\": \"Stage {0,5}\"",
         "(Key \"地图/阶段\"), field EN: the placeholder {0,5} at position 6 is not a plain index"},
        {"tbl10n.json", "\"DE\": \"Income +{0}%\"", "\"DE\": \"Income +{1}%\"",
         "TbL10N, row 1 (Key \"Part/Desc/Income\"), field DE: uses the placeholders {1}, EN uses {0}"},
        {"tbl10n.json", "\"CN\": \"阶段 {0}\"", "\"CN\": \"阶段\"",
         "(Key \"地图/阶段\"), field CN: uses the placeholders none, EN uses {0}"},
        {"tbmap.json", "\"Name\": \"Map/Name/1\"", "\"Name\": \"Map/Name/One\"",
         "TbMap, row 1 (Id 1), field Name: the localisation key \"Map/Name/One\" has no row in TbL10N"},
        // Prices and amounts below 0; factors, steps and divisors of 0 or below.
        {"tbequipstoreitem.json", "\"Price\": 5000", "\"Price\": -5000",
         "TbEquipStoreItem, row 12 (Id 502), field Price: is -5000; a price or an amount must be 0 or more"},
        {"tbmergegrid.json", "\"Value\": 150,", "\"Value\": -150,",
         "field UnlockInfo.Currency.Value: is -150; a price or an amount must be 0 or more"},
        {"tbquest.json", "\"Count\": 5, \"Param\": 2", "\"Count\": -5, \"Param\": 2",
         "TbQuest, row 2 (Id 2), field Reward.Count: is -5; a price or an amount must be 0 or more"},
        {"tbquest.json", "\"Count\": 1,\n      \"Reward\"", "\"Count\": 0,\n      \"Reward\"", "TbQuest, row 1 (Id 1), field Count: is 0"},
        {"tbquest.json", "\"NextId\": 0", "\"NextId\": 5", "field NextId: the chain loops"},
        {"tbquest.json", "\"Image\": \"Icon/Reward/Gem\"", "\"Image\": \"Icon/Gem\"",
         "TbQuest, row 1 (Id 1), field Reward: the reward's Image \"Icon/Gem\" is no asset key"},
        {"tbquest.json", "\"Info\": \"Quest/Info/MergeBody\"", "\"Info\": \"Quest/Info/Race\"",
         "TbQuest, row 3 (Id 3), field Info: the English text of \"Quest/Info/Race\" has {0}, a MergeBody quest's description takes {0}{1}"},
        {"tbquest.json", "\"Info\": \"Quest/Info/Race\"", "\"Info\": \"Quest/Info/MergeWheel\"",
         "field Info: the English text of \"Quest/Info/MergeWheel\" has {0}{1}, a Race quest's description takes {0}"},
        {"tbmergeconfig.json", "\"ForgingModValue\": 10", "\"ForgingModValue\": -10",
         "TbMergeConfig, row 1, field ForgingModValue: is -10; a price or an amount must be 0 or more"},
        {"tbmergeconfig.json", "\"ForgingdAddValue\": 1.04", "\"ForgingdAddValue\": -1.04",
         "TbMergeConfig, row 1, field ForgingdAddValue: is -1.04; it must be above 0"},
        {"tbchapter.json", "\"WorldEnvironmentId\": 1", "\"WorldEnvironmentId\": 3",
         "TbChapter, row 2 (Id 2), field WorldEnvironmentId: environment 2 comes before environment 3 of an earlier chapter"},
        {"tbidleconfig.json", "\"TapCount\": 10", "\"TapCount\": 0",
         "TbIdleConfig, row 1, field TapCount: is 0; it must be at least 1"},
        {"tbidleconfig.json", "\"InComeLevelUpCondition1\": 5", "\"InComeLevelUpCondition1\": 0",
         "field InComeLevelUpCondition1: is 0; it must be at least 1"},
        {"tbidleconfig.json", "\"InComeLevelUpCostMul\": 1.22", "\"InComeLevelUpCostMul\": 0.9",
         "field InComeLevelUpCostMul: is 0.9; it must be at least 1"},
        {"tbidleconfig.json", "\"InComeLevelUpMul\": 1.15", "\"InComeLevelUpMul\": 0",
         "TbIdleConfig, row 1, field InComeLevelUpMul: is 0; it must be above 0"},
        // Rules across tables.
        {"tbitem.json", "\"Id\": 9001,\n      \"Name\": \"Item/SpeedUp\",\n      \"Type\": \"Prop\"",
         "\"Id\": 9001,\n      \"Name\": \"Item/SpeedUp\",\n      \"Type\": \"Equipment\"",
         "TbItem, row 75 (Id 9001), field Type: an Equipment item needs its row in TbEquipment"},
        {"tbitem.json", "\"Id\": 9001,\n      \"Name\": \"Item/SpeedUp\",\n      \"Type\": \"Prop\"",
         "\"Id\": 9001,\n      \"Name\": \"Item/SpeedUp\",\n      \"Type\": \"Reward\"",
         "TbProp, row 1 (Id 9001), field Id: item 9001 is of type Reward, not Prop"},
        {"tbprop.json", "\"Script\": \"BP_SpeedUp\"", "\"Script\": \"BP_SlowDown\"",
         "TbProp, row 1 (Id 9001), field Script: no prop handler is registered as \"BP_SlowDown\""},
        {"tbitemreward.json", "\"Count\": 1, \"Param\": 9001", "\"Count\": 1, \"Param\": 1001",
         "TbItemReward, row 1 (Id 9001), field Reward.Param: a prop reward names item 1001, which has no row in TbProp"},
        {"tbmergelevel.json", "{\"Level\": 1, \"ItemCondition\": 0}", "{\"Level\": 2, \"ItemCondition\": 0}",
         "tbmergelevel.json: TbMergeLevel: a car whose lowest part level is 1 finds no row"},
        {"tbmergelevel.json", "{\"Level\": 5, \"ItemCondition\": -2}", "{\"Level\": 5, \"ItemCondition\": 20}",
         "TbMergeLevel, row 3 (Level 5), field ItemCondition: a car whose lowest part level is 5 draws a part of level 25"},
        {"tbmerge.json", "{\"Id\": 1001, \"MergeItemId\": 1002}", "{\"Id\": 1001, \"MergeItemId\": 1999}",
         "TbMerge, row 1 (Id 1001), field MergeItemId: id 1999 names no row of TbItem"},
        {"tbmerge.json", "{\"Id\": 1001, \"MergeItemId\": 1002}",
         "{\"Id\": 1001, \"MergeItemId\": 9001}, {\"Id\": 9001, \"MergeItemId\": 0}",
         "TbMerge, row 1 (Id 1001), field MergeItemId: two parts merge into item 9001, which is not a car part"},
        {"tbitemconfig.json", "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\"]", "\"BaseEquipmentList\": []",
         "TbItemConfig, row 1, field BaseEquipmentList: is empty"},
        // Unit scaffolding: names must be classes the game registers.
        {"tbstatuseffect.json", "\"HandleName\": \"SE_Healing\"", "\"HandleName\": \"SE_Heal\"",
         "TbStatusEffect, row 1 (Id 1), field HandleName: no status-effect handler is registered as \"SE_Heal\""},
        {"tbstatuseffect.json", "\"Params\": [3000]", "\"Params\": [0]",
         "TbStatusEffect, row 2 (Id 2), field Params: a SE_StopAttack effect takes its duration in ms from its first parameter"},
        {"tbstatuseffect.json", "\"Params\": [3000]", "\"Params\": []",
         "TbStatusEffect, row 2 (Id 2), field Params: a SE_StopAttack effect takes its duration in ms from its first parameter"},
        {"tbunitai.json", "\"Configs\": []", "\"Configs\": [{\"Id\": 1, \"AIId\": 1, \"Name\": \"UnitAI_Drive\", \"Params\": []}]",
         "TbUnitAI, row 1 (Id 1), field Configs: configuration 1 names \"UnitAI_Drive\", which is no registered AI handler"},
        {"tbskill.json", "\"Actions\": []",
         "\"Actions\": [{\"Id\": 4, \"Name\": \"SA_Boost\", \"InvokeTime\": 0, \"Position\": [0, 0, 0], \"Scale\": [1, 1, 1], "
         "\"Params\": [], \"Params2\": [], \"Params3\": []}]",
         "TbSkill, row 1 (Id 1), field Actions: action 4 names \"SA_Boost\", which is no registered skill action"},
    };
    // The reported row is not always the edited one. Giving chapter 1 environment 3 is reported on
    // chapter 2, whose environment 2 now follows a higher one. Changing item 9001 to Equipment is
    // reported in TbItem, but changing it to Reward is reported in TbProp, which still lists the
    // item. For merge levels the condition is added to the level: 5 with 20 asks for a part of
    // level 25, while the shipped -2 gives 3.
    ExpectProblems(cases);
}

// A file that cannot be read is reported once, by name; the ids that named its rows are not
// reported as dangling after it.
TEST(Tablegen, UnreadableFileIsReportedOnce) {
    // The doubled bracket leaves the JSON unbalanced, while the other edits keep it valid and
    // break the table name or add an unknown key. In the last case the original rows move under
    // "old" and "rows" becomes empty, yet only the unknown key may be reported.
    const EditCase cases[] = {
        {"tbitem.json", "\"rows\": [", "\"rows\": [[", "tbitem.json: not valid JSON"},
        {"tbitem.json", "\"table\": \"TbItem\"", "\"table\": \"TbItems\"", "tbitem.json: TbItem: \"table\" must be \"TbItem\""},
        {"tbmergeconfig.json", "\"rows\": [", "\"rows\": [[", "tbmergeconfig.json: not valid JSON"},
        {"tbmergeconfig.json", "\"rows\": [", "\"rows\": [], \"old\": [", "tbmergeconfig.json: TbMergeConfig: unknown key \"old\""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        SourceCopy copy;
        ToolRun run = CheckEdited(c, copy);
        // The expected text starts with the file name, so joining it to the folder gives the full
        // path followed by the message, as tablegen prints it.
        const std::string expected = (copy.Tables() / c.expected).string();
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
        // The total shows that nothing else was reported, although other tables refer to ids in
        // tbitem.json. The "tablegen: " prefix matters, since a bare "1 problem(s)" would also
        // match 11.
        EXPECT_NE(run.output.find("tablegen: 1 problem(s)"), std::string::npos) << run.output;
    }
}

// A one-row table with no row, or two, names its file.
TEST(Tablegen, OneRowCountNamesItsFile) {
    SourceCopy copy;
    const std::string text = ReadText(copy.Tables() / "tbaudioconfig.json");
    // Keeps everything before "rows", including the table name, and closes the object with an
    // empty list. The file stays valid JSON, so the row count is the rule that fails.
    WriteText(copy.Tables() / "tbaudioconfig.json", text.substr(0, text.find("\"rows\"")) + "\"rows\": []}\n");
    ToolRun run = Tablegen("--check " + copy.Tables().string());
    EXPECT_EQ(run.status, 1);
    const std::string expected =
        (copy.Tables() / "tbaudioconfig.json").string() + ": TbAudioConfig: a one-row table needs exactly 1 row, found 0";
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

TEST(Tablegen, MissingAndUnknownFiles) {
    SourceCopy copy;
    // One rename causes two problems: the table loses its source, and the new name belongs to no
    // table. Both must be reported in the same run.
    fs::rename(copy.Tables() / "tbprofitboost.json", copy.Tables() / "tbprofitboosts.json");
    ToolRun run = Tablegen("--check " + copy.Tables().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("tbprofitboost.json: TbProfitBoost: the source file is missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tbprofitboosts.json: no table has this asset name"), std::string::npos) << run.output;

    // Status 2 keeps a run that could not start, with no arguments or a folder that is not there,
    // apart from status 1 for problems in the data.
    EXPECT_EQ(Tablegen("").status, 2);
    EXPECT_EQ(Tablegen("--check " + (copy.Tables() / "nothing").string()).status, 2);
}

} // namespace
