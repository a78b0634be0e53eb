// Square cells for a grid of five children in a 400 x 300 rectangle, padding 10 left and right
// and 20 top and bottom, spacing 10 across and 20 down.
#include "../ScrollFixture.h"

#include "platform/Layout.h"
#include "ui/scroll/GridLayoutControl.h"

using namespace Quarvel;
using namespace scrolltest;
using Platform::GridConstraint;
using Platform::LogLevel;
using Platform::Vec2;

namespace {

// Holds the grid under test together with the control that writes its cellSize; the tests change
// the grid's settings, call SetGrid themselves and read the size back.
class GridLayoutControlTest : public ScrollTest {
protected:
    void SetUp() override {
        // gtest calls only this override, so the base set-up has to be called by hand, and before
        // Make.
        ScrollTest::SetUp();
        node = Make("SquareGrid");
        control = node->GetComponent<GridLayoutControl>();
        grid = node->GetComponent<Platform::GridLayoutGroup>();
    }
    Platform::Node* node = nullptr;
    GridLayoutControl* control = nullptr;
    Platform::GridLayoutGroup* grid = nullptr;
};

// The cell is the smaller of the width and height shares. The expected sizes take spacing off only
// along the constrained axis: three columns lose 2 x 10 of the width, three rows lose 2 x 20 of
// the height.
TEST_F(GridLayoutControlTest, SquareCellsFitTheRectangle) {
    struct Case {
        GridConstraint constraint;
        int count;
        Vec2 size;
        // A negative value stands for the control's minSize. With a width of 30, padding and
        // spacing leave 30 - 20 - 20 = -10 for three columns.
        float cell;
    };
    const Case cases[] = {
        // 380 x 260 inside; two lines of three columns: min((380 - 20) / 3, 260 / 2)
        {GridConstraint::FixedColumnCount, 3, {400, 300}, 120},
        // one column of five lines: min(380, 260 / 5)
        {GridConstraint::FixedColumnCount, 1, {400, 300}, 52},
        // three rows of two lines: min(380 / 2, (260 - 40) / 3)
        {GridConstraint::FixedRowCount, 3, {400, 300}, 220.0f / 3},
        // two rows of three lines: min(380 / 3, (260 - 20) / 2)
        {GridConstraint::FixedRowCount, 2, {400, 300}, 120},
        // no room left: the smallest size
        {GridConstraint::FixedColumnCount, 3, {30, 300}, -1},
        {GridConstraint::FixedRowCount, 2, {400, 40}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.constraint) << " " << c.count << " " << c.size.x);
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // Putting the size back matters for the last two cases, which expect the same result:
        // without it the second would pass even if SetGrid wrote nothing.
        grid->cellSize = {100, 100};
        node->Rect()->sizeDelta = c.size;
        control->SetGrid();
        Vec2 expected = c.cell < 0 ? control->minSize : Vec2{c.cell, c.cell};
        EXPECT_FLOAT_EQ(grid->cellSize.Get().x, expected.x);
        EXPECT_FLOAT_EQ(grid->cellSize.Get().y, expected.y);
    }
    EXPECT_EQ(control->minSize, (Vec2{7, 7}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A flexible grid fails even with a usable count, and a fixed one fails on zero as well as on a
// negative count.
TEST_F(GridLayoutControlTest, BadGridsLogAndChangeNothing) {
    struct Case {
        GridConstraint constraint;
        int count;
        const char* error;
    };
    const Case cases[] = {
        {GridConstraint::Flexible, 3, "SquareGrid的约束为：Flexible！"},
        {GridConstraint::FixedColumnCount, 0, "SquareGrid"},
        {GridConstraint::FixedRowCount, -2, "SquareGrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        log.Clear();
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // SetGrid writes square cells when it succeeds, so a size that is not square shows up a
        // write of any side length.
        grid->cellSize = {100, 90};
        control->SetGrid();
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        // Counting again without the text rules out a second, different error from the same call.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(grid->cellSize, (Vec2{100, 90}));
    }
}

TEST_F(GridLayoutControlTest, NoChildrenNoChange) {
    for (Platform::Node* child : node->Children()) host.Destroy(child);
    // With children present a count of 0 logs an error, so a silent log here shows that an empty
    // grid is left alone before its constraint is judged.
    grid->constraintCount = 0;
    grid->cellSize = {100, 90};
    control->SetGrid();
    EXPECT_EQ(grid->cellSize, (Vec2{100, 90}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
