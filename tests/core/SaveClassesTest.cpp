// Every saved class of the game against the class table: tag, members in order and wire types;
// a record of each class built from the table alone reads and writes back to the same bytes; a
// save of the running game holding every class at least once round-trips byte for byte.
#include "core/PackHelper.h"
#include "core/Save.h"
#include "core/SaveIOComponent.h"
#include "platform/FileStore.h"
#include "support/ByteBuilder.h"
#include "support/HeadlessGame.h"
#include "SaveClassTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {
using Bytes = std::vector<uint8_t>;

struct Member {
    std::string name;
    std::string wire;
};

std::vector<Member> ParseMembers(std::string_view list) {
    std::vector<Member> out;
    while (!list.empty()) {
        const size_t comma = list.find(", ");
        std::string_view one = list.substr(0, comma);
        const size_t space = one.find(' ');
        out.push_back({std::string(one.substr(0, space)), std::string(one.substr(space + 1))});
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
    }
    return out;
}

// The members a class of the game writes: the table's, renamed and appended as this game does.
std::vector<Member> ExpectedMembers(const SaveClassTable::Row& row) {
    std::vector<Member> members = ParseMembers(row.members);
    for (const auto& r : SaveClassTable::RenamedMembers)
        if (r.tag == row.tag)
            for (Member& m : members)
                if (m.name == r.from) m.name = std::string(r.to);
    for (const auto& a : SaveClassTable::AppendedMembers)
        if (a.tag == row.tag)
            for (Member& m : ParseMembers(a.members)) members.push_back(std::move(m));
    return members;
}

const SaveClassTable::Row* RowNamed(std::string_view name) {
    for (const auto& row : SaveClassTable::Rows)
        if (row.name == name) return &row;
    return nullptr;
}

bool NotYetBuilt(int tag) {
    return std::find(std::begin(SaveClassTable::NotYetBuilt), std::end(SaveClassTable::NotYetBuilt), tag) !=
           std::end(SaveClassTable::NotYetBuilt);
}

// Writes records from the table alone, every value distinct and non-zero, so a member read into
// the wrong place or written in the wrong type changes the bytes.
class TableRecord {
public:
    Bytes Object(const SaveClassTable::Row& row) {
        ByteBuilder b;
        WriteObject(b, row);
        return b.bytes;
    }
    Bytes Reference(const SaveClassTable::Row& row) {
        ByteBuilder b;
        WriteTag(b, row.tag);
        WriteObject(b, row);
        return b.bytes;
    }

private:
    static void WriteTag(ByteBuilder& b, int tag) {
        if (tag < 250) b.Raw({static_cast<uint8_t>(tag)});
        else b.WideTag(static_cast<uint16_t>(tag));
    }
    void WriteObject(ByteBuilder& b, const SaveClassTable::Row& row) {
        const std::vector<Member> members = ExpectedMembers(row);
        b.Raw({static_cast<uint8_t>(members.size())});
        for (const Member& m : members) WriteValue(b, m);
    }
    void WriteValue(ByteBuilder& b, const Member& m) {
        const int32_t n = ++next_;
        if (m.name == "componentsDB") b.Null(); // no saved components
        else if (m.wire == "entity set") b.I32(0);  // childrenDB and Save.entities: present, empty
        else if (m.name == "Id") b.I64(0x7100000000 + n);
        else if (m.wire == "bool") b.Bool(true);
        else if (m.wire == "int32") b.I32(n * 7);
        else if (m.wire == "int64") b.I64(int64_t{n} << 33);
        else if (m.wire == "float32") b.F32(static_cast<float>(n) + 0.5f);
        else if (m.wire == "float64") b.F64(n + 0.25);
        else if (m.wire == "string") b.I32(-4).I32(3).Raw({'a', 'b', 'c'});
        else if (m.wire == "set of int32") b.I32(2).I32(n).I32(-n);
        else if (m.wire == "map int32 to int64") b.I32(1).I32(n).Pad(4).I64(int64_t{n} << 40);
        else if (m.wire == "map int32 to bool") b.I32(1).I32(n).Bool(true).Pad(3);
        else if (m.wire == "map int32 to set of int32") b.I32(1).I32(n).I32(1).I32(n + 1);
        else if (m.wire == "map int64 to entity") {
            const SaveClassTable::Row& daily = *RowNamed("WrapDailyTimes");
            b.I32(1).I64(n);
            WriteTag(b, daily.tag);
            WriteObject(b, daily);
        } else if (m.wire.ends_with(" object")) {
            const SaveClassTable::Row* nested = RowNamed(m.wire.substr(0, m.wire.size() - 7));
            ASSERT_NE(nested, nullptr) << m.wire;
            WriteObject(b, *nested);
        } else {
            ADD_FAILURE() << "no bytes for wire type " << m.wire << " of " << m.name;
        }
    }
    int32_t next_ = 0;
};

// The tags of every object a file holds, from the dump of it.
std::set<int> TagsIn(const Bytes& bytes) {
    SaveDumpResult dump = PackHelper::Dump<Save>(bytes);
    EXPECT_TRUE(dump.complete) << dump.error;
    std::set<int> tags;
    static const std::regex tag(R"(\(tag (\d+)\))");
    for (auto it = std::sregex_iterator(dump.text.begin(), dump.text.end(), tag); it != std::sregex_iterator(); ++it)
        tags.insert(std::stoi((*it)[1].str()));
    return tags;
}

class SaveClassesTest : public ::testing::Test {
protected:
    // A fresh game booted, run a little and quit: its save, and every saved class registered.
    static void SetUpTestSuite() {
        TestSupport::HeadlessGame game;
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
        game.RunFrames(120);
        game.Shutdown();
        played = *Platform::FileStore::Read(game.SaveFilePath());
    }
    static inline Bytes played;
};

} // namespace

TEST_F(SaveClassesTest, EveryClassMatchesTheTable) {
    ASSERT_EQ(std::size(SaveClassTable::Rows), 98u);
    for (const auto& row : SaveClassTable::Rows) {
        SCOPED_TRACE(std::string(row.name));
        const SaveClass* cls = EntityFormatter::ByTag(row.tag);
        if (NotYetBuilt(row.tag)) {
            EXPECT_EQ(cls, nullptr) << "tag " << row.tag << " is built now: take it off the list of classes to come";
            continue;
        }
        ASSERT_NE(cls, nullptr) << "no class takes tag " << row.tag;
        EXPECT_EQ(cls->Type->Name, row.name);
        EXPECT_EQ(cls->Type->FullName, "Quarvel." + std::string(row.name));
        const std::vector<Member> expected = ExpectedMembers(row);
        ASSERT_EQ(cls->MemberCount, static_cast<int>(expected.size()));
        ASSERT_EQ(cls->MemberWires.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(SaveMemberName(cls->MemberList, i), expected[i].name) << "member " << i;
            EXPECT_EQ(cls->MemberWires[i], expected[i].wire) << "member " << i << ", " << expected[i].name;
        }
    }
    // And no class of the game outside the table: each one registered names a row.
    for (const SaveClass* cls : EntityFormatter::All()) {
        if (cls->Type->FullName.rfind("Quarvel.", 0) != 0) continue;
        const SaveClassTable::Row* row = RowNamed(cls->Type->Name);
        if (row == nullptr && cls->Tag < 10003) ADD_FAILURE() << cls->Type->FullName << " (tag " << cls->Tag << ") is not in the table";
    }
}

TEST_F(SaveClassesTest, ARecordOfEachClassWritesBackItsOwnBytes) {
    TableRecord records;
    for (const auto& row : SaveClassTable::Rows) {
        if (NotYetBuilt(row.tag)) continue;
        SCOPED_TRACE(std::string(row.name));
        const Bytes reference = records.Reference(row);
        SaveReader r(reference);
        Ref<Entity> read;
        ASSERT_NO_THROW(read = EntityFormatter::Deserialize(r));
        ASSERT_TRUE(read);
        EXPECT_EQ(r.Remaining(), 0u);
        EXPECT_EQ(read->GetEntityType().Name, row.name);
        SaveWriter w;
        EntityFormatter::Serialize(w, read.get());
        EXPECT_EQ(w.Bytes(), reference);

        // The dump names the class and every member.
        SaveReader again(reference);
        SaveDumper d;
        ASSERT_NO_THROW(EntityFormatter::Dump(again, d, "record"));
        EXPECT_EQ(d.Text().rfind("record: " + std::string(row.name) + " (tag " + std::to_string(row.tag) + ")\n", 0), 0u)
            << d.Text();
        for (const Member& m : ExpectedMembers(row))
            EXPECT_NE(d.Text().find("\n  " + m.name + ": "), std::string::npos) << m.name << "\n" << d.Text();
    }
    Entity::CollectGarbage();
}

TEST_F(SaveClassesTest, ASaveHoldingEveryClassRoundTripsByteForByte) {
    // The file the game wrote reads back, by the format and by the loader's checks, and writes
    // the same bytes.
    Ref<Save> decoded = SaveIOComponentSystem::Decode(played);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PackHelper::Serialize(*decoded), played);
    decoded = nullptr;
    Ref<Save> save = PackHelper::Deserialize<Save>(played);
    ASSERT_TRUE(save);
    EXPECT_EQ(PackHelper::Serialize(*save), played);

    // The classes a fresh game does not save yet join it as the table writes them.
    const std::set<int> inGame = TagsIn(played);
    TableRecord records;
    for (const auto& row : SaveClassTable::Rows) {
        if (NotYetBuilt(row.tag) || inGame.contains(row.tag)) continue;
        const Bytes reference = records.Reference(row);
        SaveReader r(reference);
        Ref<Entity> e = EntityFormatter::Deserialize(r);
        ASSERT_TRUE(e) << row.name;
        save->entities.Add(*e);
    }
    const Bytes whole = PackHelper::Serialize(*save);
    const std::set<int> tags = TagsIn(whole);
    for (const auto& row : SaveClassTable::Rows) {
        if (!NotYetBuilt(row.tag)) {
            EXPECT_TRUE(tags.contains(row.tag)) << row.name << " is not in the save";
        }
    }
    EXPECT_GE(inGame.size(), 40u) << "the played game's save holds too few classes to test much";

    Ref<Save> back = PackHelper::Deserialize<Save>(whole);
    ASSERT_TRUE(back);
    EXPECT_EQ(PackHelper::Serialize(*back), whole);
    save = nullptr;
    back = nullptr;
    Entity::CollectGarbage();
}

// A played game saved, loaded into its scenes by a second start and saved again writes the same
// file: no load or start-up step changes what was saved. Only the running count-downs move on,
// by the frames of the second start.
TEST(SaveClassesReload, ASavedGameLoadsAndWritesTheSameFile) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.RunUntilStarted());
    for (const char* line : {"SetMoney 100000", "SetGem 500", "SetAd 4", "SetGas 3", "GetSpeedUpItem 2", "CreateItem 1001",
                             "CreateItem 1001", "MergeLevelUpGrade", "IncomeLevelUpGrade 60", "RemoveAdForDays"})
        game.Console().Enqueue(line, true);
    game.RunFrames(600);
    game.Shutdown();
    const Bytes first = *Platform::FileStore::Read(game.SaveFilePath());

    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.RunUntilStarted());
    game.Shutdown();
    const Bytes second = *Platform::FileStore::Read(game.SaveFilePath());

    static const std::regex countDown(R"(restTime: \d+)");
    auto masked = [](const Bytes& bytes) {
        return std::regex_replace(PackHelper::Dump<Save>(bytes).text, countDown, "restTime: (running)");
    };
    const std::string text = PackHelper::Dump<Save>(first).text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n +money: 100\d\d\d\n)"))) << "the money set, plus income\n" << text;
    EXPECT_NE(text.find("hasTimer: true"), std::string::npos) << "the ad removal's count-down runs\n" << text;
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(masked(second), masked(first));
}
