// The chain walk: rows in chain order, the end at a missing row, and a loop in the data.
#include "blocks/unlocks/ChainWalk.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Quarvel;

namespace {

// Small tables of rows that name their successor are walked by ChainWalk::Walk, and the ids its
// visitor saw are compared with the expected order. Walked gathers them for the table form of Walk
// and hands the ChainWalkResult back when asked. The last test calls Walk directly, also in the
// form that takes a name, a lookup and a next function.
struct TestRow {
    int32_t Id = 0;
    int32_t NextId = 0;
};

// A keyed table as the walk sees one.
class TestTable {
public:
    using RowType = TestRow;
    static constexpr std::string_view RegistryName = "TbTest";
    explicit TestTable(std::vector<TestRow> rows) {
        // A later row with the same Id replaces the earlier one.
        for (const TestRow& row : rows) rows_[row.Id] = row;
    }
    // Null is what ends a walk. A returned pointer stays valid as long as the table lives.
    const TestRow* GetOrDefault(int32_t id) const {
        auto it = rows_.find(id);
        return it == rows_.end() ? nullptr : &it->second;
    }

private:
    std::map<int32_t, TestRow> rows_;
};

std::vector<int32_t> Walked(const TestTable& table, int32_t start, ChainWalkResult* result = nullptr) {
    std::vector<int32_t> ids;
    ChainWalkResult r = ChainWalk::Walk(table, start, [&](const TestRow& row) { ids.push_back(row.Id); });
    if (result != nullptr) *result = r;
    return ids;
}

TEST(ChainWalkTest, AChainIsWalkedFromItsStartUntilAnIdWithoutRow) {
    // Row 3 leads into the chain but no row leads to it, so only a walk that starts there sees it.
    // No row has the Id 0, which is why a NextId of 0 ends a chain.
    TestTable table({{1, 2}, {2, 5}, {5, 0}, {3, 1}});
    ChainWalkResult result;
    EXPECT_EQ(Walked(table, 1, &result), (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(result.visited, 3);
    EXPECT_FALSE(result.looped);
    EXPECT_EQ(Walked(table, 3), (std::vector<int32_t>{3, 1, 2, 5}));
    EXPECT_TRUE(Walked(table, 9).empty()) << "a start without row gives an empty chain";
    EXPECT_TRUE(Walked(table, 0).empty());
}

TEST(ChainWalkTest, ALoopingChainStopsAtTheFirstRowVisitedTwiceAndIsLogged) {
    Platform::LogCapture log;
    struct Case {
        std::vector<TestRow> rows;
        int32_t start;
        std::vector<int32_t> walked;
        int32_t loopId;
    };
    // The loops lead back to the start, into the middle and to the row itself. loopId is the row
    // met again, not the last one walked.
    const std::vector<Case> cases = {
        {{{1, 2}, {2, 3}, {3, 1}}, 1, {1, 2, 3}, 1},
        {{{1, 2}, {2, 3}, {3, 2}}, 1, {1, 2, 3}, 2},
        {{{4, 4}}, 4, {4}, 4},
    };
    for (const Case& c : cases) {
        // Without this, errors of earlier cases could be counted again.
        log.Clear();
        ChainWalkResult result;
        EXPECT_EQ(Walked(TestTable(c.rows), c.start, &result), c.walked);
        EXPECT_TRUE(result.looped);
        EXPECT_EQ(result.loopId, c.loopId);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "chain of TbTest from " + std::to_string(c.start) +
                                                           " loops back to row " + std::to_string(c.loopId)),
                  1);
    }
}

TEST(ChainWalkTest, AVisitorCanEndTheWalkAndAnyLookupCanBeWalked) {
    TestTable table({{1, 2}, {2, 3}, {3, 0}});
    std::vector<int32_t> ids;
    ChainWalkResult result = ChainWalk::Walk(table, 1, [&](const TestRow& row) {
        ids.push_back(row.Id);
        // Returning false ends the walk after row 2, which still counts as visited.
        return row.Id != 2;
    });
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(result.visited, 2);

    // The value found is itself the next id: 10 leads to 20 and 20 back to 10, so there are two
    // visits.
    std::map<int32_t, int32_t> next{{10, 20}, {20, 10}};
    int visits = 0;
    ChainWalkResult custom = ChainWalk::Walk(
        "rings", 10, [&](int32_t id) { return next.contains(id) ? &next.find(id)->second : nullptr; },
        [](const int32_t& nextId) { return nextId; }, [&](const int32_t&) { ++visits; });
    EXPECT_EQ(visits, 2);
    EXPECT_TRUE(custom.looped);
}

} // namespace
