/*
 * Works out the largest square cell that suits both directions of the grid's rectangle and writes
 * it to the layout. It is a single calculation from the current child count, padding and
 * rectangle, so SetGrid has to be called again when one of them changes.
 */
#include "ui/scroll/GridLayoutControl.h"

#include "core/LogPrinter.h"
#include "core/StringFormat.h"
#include "platform/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <string>

namespace Quarvel {

using Platform::GridConstraint;

void GridLayoutControl::SetGrid() {
    Platform::Node& node = GetNode();
    // No children would mean zero lines and a division by zero below.
    if (node.ChildCount() == 0) return;
    auto* grid = node.GetComponent<Platform::GridLayoutGroup>();
    if (grid == nullptr) throw Platform::MissingObjectError();
    if (grid->constraint == GridConstraint::Flexible) {
        LogPrinter::Error(node.Name() + "的约束为：Flexible！");
        return;
    }
    int k = grid->constraintCount;
    if (k < 1) {
        LogPrinter::Error(StringFormat::Format("{0}: the grid's constraint count {1} is below 1, the cells keep their size",
                                               {node.Name(), std::to_string(k)}));
        return;
    }
    int n = static_cast<int>(node.ChildCount());
    // Rounds up: 10 children at 4 to a line give 13 / 4 = 3 lines.
    float lines = static_cast<float>((k - 1 + n) / k);
    Platform::Vec2 size = node.Rect() ? node.Rect()->GetRect().size() : Platform::Vec2{};
    float width = size.x - static_cast<float>(grid->padding.Get().left + grid->padding.Get().right);
    float height = size.y - static_cast<float>(grid->padding.Get().top + grid->padding.Get().bottom);
    float fk = static_cast<float>(k);
    float cellHeight, cellWidth;
    if (grid->constraint == GridConstraint::FixedRowCount) {
        cellHeight = (height - (fk - 1) * grid->spacing.Get().y) / fk;
        cellWidth = width / lines;
    } else {
        // For a width of 430 after padding, 4 columns and a spacing of 10, the cell width is (430
        // - 30) / 4 = 100.
        cellHeight = height / lines;
        cellWidth = (width - (fk - 1) * grid->spacing.Get().x) / fk;
    }
    float s = std::min(cellWidth, cellHeight);
    // A side of zero or less, as when padding and spacing use up the rectangle, falls back to
    // minSize, which need not be square.
    grid->cellSize = s <= 0 ? minSize : Platform::Vec2{s, s};
}

void GridLayoutControl::Register(Platform::ComponentRegistry& registry) {
    registry.Register<GridLayoutControl>("GridLayoutControl").Field("minSize", &GridLayoutControl::minSize);
}

} // namespace Quarvel
