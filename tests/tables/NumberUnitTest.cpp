/*
 * Checks how amounts turn into short labels such as "1.23K". ToUnit divides an amount above the
 * step by it, counts the divisions, rounds the rest to the wanted number of digits and adds the
 * symbol GetUnit finds for that count. Most tests use a table of three rows built from bytes; the
 * later ones use the table loaded by the core, or none at all. The decimal separator is shared by
 * the whole process, so it is put back after each fixture test.
 */
#include "L10NTestSupport.h"

#include "core/NumberFormat.h"
#include "tables/NumberUnitConversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Quarvel;

namespace {

// Three unit steps: K, M and B.
class NumberUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        asset = TableTest::AssetOf(std::vector<DocNumberUnit>{{0, "K"}, {1, "M"}, {2, "B"}});
        // The reader ends with SetUp, so the table has to take in all its rows while it is
        // constructed.
        TableByteReader reader(asset);
        units = std::make_unique<TbNumberUnit>(reader);
    }
    // Without this a test that sets a comma would change the labels in the tests after it.
    void TearDown() override { NumberFormat::SetCurrentDecimalSeparator("."); }

    std::string ToUnit(double value) const { return NumberUnitConversion::ToUnit(*units, value, 1000, 3); }

    std::vector<uint8_t> asset;
    std::unique_ptr<TbNumberUnit> units;
};

TEST_F(NumberUnitTest, LabelsOfAmounts) {
    // 1233.24 is divided once to 1.23324, cut to three digits as 1.23, and one division means row
    // 0, "K". An amount equal to the step stays whole, but a divided one equal to it goes on: 1e12
    // is divided four times and ends as 1. The rounding comes after the divisions, so 999999.6
    // becomes 999.9996 and then 1000, still with "K".
    const std::pair<double, const char*> cases[] = {
        {1.11111111111, "1"},
        {1.64234546356, "2"},
        {123.7253423423, "124"},
        {998.5, "998"}, // halves go to the even neighbour
        {999.5, "1000"},
        {1000, "1000"},
        {1000.4, "1K"},
        {1233.244556633, "1.23K"},
        {1238.8925234234234, "1.24K"},
        {11243.32423252, "11.2K"},
        {11276.678252342343, "11.3K"},
        {111435.14345346342, "111K"},
        {111987.75123414124, "112K"},
        {999499, "999K"},
        {999999.6, "1000K"}, // rounds up to the step yet keeps the lower unit
        {999500, "1000K"},
        {1.5e6, "1.5M"},
        {2.5e6, "2.5M"},
        {999999999.6, "1000M"},
        {1e8, "100M"},
        {1.5e9, "1.5"}, // the table's last row is never shown
        {1e12, "1"},    // beyond the table: no symbol (data must hold enough rows)
        {-5000, "-5000"},
        {-0.4, "0"},
        {0, "0"},
    };
    for (auto [value, label] : cases) EXPECT_EQ(ToUnit(value), label) << NumberFormat::ToText(value);
}

TEST_F(NumberUnitTest, TheDeviceDecimalSeparatorShowsOnlyInUnitLabels) {
    NumberFormat::SetCurrentDecimalSeparator(",");
    EXPECT_EQ(ToUnit(1233.244556633), "1,23K");
    EXPECT_EQ(ToUnit(1.5e6), "1,5M");
    // Amounts up to the step are rounded to whole numbers, so they have no separator to show.
    EXPECT_EQ(ToUnit(999.5), "1000");
    EXPECT_EQ(ToUnit(123.7253423423), "124");
    EXPECT_EQ(ToUnit(-5000), "-5000");
    EXPECT_EQ(ToUnit(999999.6), "1000K");
}

TEST_F(NumberUnitTest, UnsoundInputsDoNotHang) {
    // Dividing infinity leaves it infinite, so a loop that waits for a small enough amount would
    // not end.
    EXPECT_EQ(ToUnit(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(ToUnit(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(ToUnit(std::numeric_limits<double>::quiet_NaN()), "NaN");
    // Dividing by 1 does not shrink the amount either, so such a step is refused. 5000 lies above
    // both steps, so the division would really be needed.
    EXPECT_THROW(NumberUnitConversion::ToUnit(*units, 5000, 1, 3), std::invalid_argument);
    EXPECT_THROW(NumberUnitConversion::ToUnit(*units, 5000, 0, 3), std::invalid_argument);
}

TEST_F(NumberUnitTest, GetUnitStopsBelowTheRowCount) {
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, 0), "");
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, -1), "");
    // Unit n reads the row with key n - 1, and unit 0 means that nothing was divided.
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, 1), "K");
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, 2), "M");
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, 3), ""); // the row count: never shown
    EXPECT_EQ(NumberUnitConversion::GetUnit(*units, 4), "");

    // A table without the row of one step shows no symbol for it.
    const std::vector<uint8_t> gap = TableTest::AssetOf(std::vector<DocNumberUnit>{{1, "M"}, {5, "X"}, {6, "Y"}});
    TableByteReader reader(gap);
    const TbNumberUnit gapped(reader);
    EXPECT_EQ(NumberUnitConversion::GetUnit(gapped, 1), "");
    EXPECT_EQ(NumberUnitConversion::GetUnit(gapped, 2), "M");
}

TEST(NumberUnitConversion, CutOffDecimalCountsDigitsFromTheIntegerPart) {
    struct Case {
        double value;
        int digits;
        double cut;
    };
    // The digits before the point use up the count first: 12.3456 keeps one decimal, and 12345.6
    // is rounded to hundreds. The zero in 0.0123 counts as a digit and so does the minus sign in
    // -1.2345. Halves go to the even neighbour.
    const Case cases[] = {
        {1.23456, 3, 1.23},   {12.3456, 3, 12.3}, {123.456, 3, 123},     {123.5, 3, 124},
        {122.5, 3, 122},      {0.5, 1, 0},        {2.5, 1, 2},           {3.5, 1, 4},
        {12345.6, 3, 12300},  {-1.2345, 3, -1.2}, {999.9996, 3, 1000},   {0.0123, 3, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumberUnitConversion::CutOffDecimal(c.value, c.digits), c.cut)
            << c.value << " to " << c.digits;
}

TEST(NumberUnitConversion, KeepDecimalPlaceTruncatesTowardZero) {
    EXPECT_DOUBLE_EQ(NumberUnitConversion::KeepDecimalPlace(2.79, 1), 2.7);
    // Rounding down would give -2.8 here.
    EXPECT_DOUBLE_EQ(NumberUnitConversion::KeepDecimalPlace(-2.79, 1), -2.7);
    EXPECT_DOUBLE_EQ(NumberUnitConversion::KeepDecimalPlace(1.99, 0), 1);
    EXPECT_DOUBLE_EQ(NumberUnitConversion::KeepDecimalPlace(123.456, 2), 123.45);
    EXPECT_DOUBLE_EQ(NumberUnitConversion::KeepDecimalPlace(5e9, 1), 5e9); // no 32-bit wrap
}

class NumberUnitTablesTest : public L10NTest::L10NCoreTest {};

TEST_F(NumberUnitTablesTest, TheLoadedTableGivesTheSymbols) {
    EXPECT_EQ(NumberUnitConversion::ToUnit(1233.244556633, 1000, 3), "1.23K");
    EXPECT_EQ(NumberUnitConversion::ToUnit(2.5e9, 1000, 3), "2.5B");
    const size_t rows = config->tables->TbNumberUnit.DataList().size();
    // GetUnit reads key n - 1, so the last unit that shows a symbol, rows - 1, belongs to key rows
    // - 2.
    const std::string beforeLast = config->tables->TbNumberUnit.Get(static_cast<int32_t>(rows - 2)).Symbol;
    EXPECT_EQ(NumberUnitConversion::GetUnit(static_cast<int>(rows) - 1), beforeLast);
    EXPECT_EQ(NumberUnitConversion::GetUnit(static_cast<int>(rows)), "");
}

TEST(NumberUnitConversionWithoutTables, FailsClearly) {
    // This overload reads the loaded table, and 5000 needs a symbol from it.
    EXPECT_THROW(NumberUnitConversion::ToUnit(5000, 1000, 3), std::logic_error);
    EXPECT_EQ(NumberUnitConversion::ToUnit(5, 1000, 3), "5") << "amounts up to the step need no table";
}

} // namespace
