/*
 * Scrolls a grid while keeping only a window of its items as cells, from _cellStartIndex up to but
 * not including _cellEndIndex. RefillCells builds the first window; after that each frame works in
 * two steps that share _dragDelta. Update runs first and zeroes the delta where an end is reached,
 * then LateUpdate moves the content by what is left, slows it and swaps rows at the edges.
 */
#include "ui/scroll/GirdScrollView.h"

#include "core/LogPrinter.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {
// Rounds up: 10 items in rows of 4 give 13 / 4 = 3 rows. Zero or fewer items give 0.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }
} // namespace

// Copies the sizes, so a later change to the grid's cells is not noticed until this or a refill
// runs again.
void GirdScrollView::RefreshCellSize() {
    auto* grid = Content().GetNode().GetComponent<Platform::GridLayoutGroup>();
    if (grid == nullptr) throw Platform::MissingObjectError();
    _cellSize = grid->cellSize;
    _spacing = grid->spacing;
}

// A view 350 high with cells of 100 gives 3; the spacing is not counted. The upper limit keeps the
// cast within int.
int GirdScrollView::RowCount() const {
    if (_cellSize.y <= 0) return 1;
    double rows = std::floor(static_cast<double>(ViewHeight()) / _cellSize.y);
    // A viewport lower than one cell still shows one row.
    return static_cast<int>(std::clamp(rows, 1.0, 1e9));
}

int GirdScrollView::GetStartCellRow() const { return _cellStartIndex / RowCount(); }
int GirdScrollView::GetEndCellRow() const { return CeilDiv(_cellEndIndex, RowCount()); }
int GirdScrollView::GetMaxRow() const { return CeilDiv(itemCount, RowCount()); }

void GirdScrollView::RefillCells() {
    // A second refill must not pile the new cells over the old ones.
    ClearCells();
    RefreshCellSize();
    _cellStartIndex = 0;
    _cellEndIndex = 0;
    if (_cellSize.y <= 0) {
        LogPrinter::Error(GetNode().Name() + ": the cell height of the grid is not positive, no cells are filled");
        return;
    }
    // Worked out in double so that a huge or infinite product can be compared instead of
    // overflowing an int. Three rows and a width of 500 over cells of 120 give 3 * 5 = 15 cells,
    // or itemCount if that is lower.
    double rows = RowCount();
    double columns = std::ceil(static_cast<double>(View().GetRect().width) / _cellSize.x);
    double shown = rows * columns;
    int count = shown < itemCount ? static_cast<int>(shown) : itemCount;
    for (int i = 0; i < count; ++i) AddCellAtEnd();
}

void GirdScrollView::Update() {
    if (!canDrag || _cellSize.y <= 0) return;
    int rows = RowCount();
    // Kept for LateUpdate, which slows the movement by it.
    _deltaTime = static_cast<float>(Platform::Host::Get().UnscaledDeltaTime());
    if (_dragDelta != 0) {
        RecomputeContentBounds();
        _contentAnchorBottomTarget = {0, ContentHeight() - ViewHeight()};
    }
    if (movementType == MovementType::Clamped) {
        StepClamped();
    } else {
        StepElastic(rows);
    }
}

// Stops only movement that leads further out; a drag back into the list goes through.
void GirdScrollView::StepClamped() {
    float y = ContentY();
    if (GetStartCellRow() <= 0 && y <= _contentAnchorTopTarget.y && _dragDelta < 0) StopMovement();
    if (GetEndCellRow() >= GetMaxRow() && y >= _contentAnchorBottomTarget.y && _dragDelta > 0) StopMovement();
}

void GirdScrollView::StepElastic(int rows) {
    float top = _contentAnchorTopTarget.y;
    float y = ContentY();
    // A drag stops past an end only where the first or last row shows: short of it, the rows
    // that come in next keep the content moving.
    if (_isDraging) {
        if ((_dragDelta >= 0 && y <= top && GetEndCellRow() < rows) ||
            (_dragDelta < 0 && y <= top - elasticrange && GetStartCellRow() <= 0))
            StopMovement();
    } else if (y < top) {
        PullContent(_contentAnchorTopTarget);
        StopMovement();
    }
    // Read again because the pull above may have moved the content.
    y = ContentY();
    if (y <= top) return;
    float bottom = _contentAnchorBottomTarget.y;
    if (_isDraging) {
        // With a bottom target of 400 and the default range of 30, a drag can go on to 430 once
        // the last row is in.
        if (y >= bottom + elasticrange && GetEndCellRow() >= GetMaxRow()) StopMovement();
    } else if (y > bottom && GetEndCellRow() >= rows) {
        PullContent(_contentAnchorBottomTarget);
        StopMovement();
    }
}

void GirdScrollView::LateUpdate() {
    if (_dragDelta == 0 || _cellSize.y <= 0) return;
    RecomputeContentBounds();
    MoveContent(_dragDelta);
    // The clamp lets a very long frame stop the movement but not reverse it. At a factor of 0.1, a
    // delta of 10 becomes 9.
    _dragDelta -= _dragDelta * Platform::Clamp01(deceleration * _deltaTime);
    int rows = RowCount();
    float rowStep = _cellSizeWithSpacing().y;
    if (_dragDelta >= 0) {
        if (GetEndCellRow() < GetMaxRow()) FollowUp(rows, rowStep);
    } else if (GetStartCellRow() > 0) {
        FollowDown(rows, rowStep);
    }
}

void GirdScrollView::FollowUp(int rows, float rowStep) {
    if (_contentBounds.yMax() - _viewBounds.yMax() > rowStep) {
        for (int i = 0; i < rows; ++i) RemoveCellAtStart();
        // With the first row gone the others close up by one step, so the content moves back by
        // the same step and the cells seem to stay in place.
        MoveContent(-rowStep);
    }
    if (_viewBounds.yMin() < _contentBounds.yMin()) {
        int remaining = itemCount - _cellEndIndex;
        // Fills up a partly filled row before starting another: with rows of 4, an end index of 10
        // and plenty of items left, 4 - 2 = 2 cells are added.
        int missing = remaining < rows ? remaining : rows - _cellEndIndex % rows;
        for (int i = 0; i < missing; ++i) AddCellAtEnd();
    }
}

void GirdScrollView::FollowDown(int rows, float rowStep) {
    if (_viewBounds.yMin() - _contentBounds.yMin() > rowStep) {
        // The last row may be partial: with rows of 4, an end index of 10 takes 2 cells away and
        // one of 8 takes 4.
        int lastRow = _cellEndIndex % rows == 0 ? rows : _cellEndIndex % rows;
        for (int i = 0; i < lastRow; ++i) RemoveCellAtEnd();
    }
    if (_viewBounds.yMax() > _contentBounds.yMax()) {
        for (int i = 0; i < rows && _cellStartIndex > 0; ++i) AddCellAtStart();
        // New cells at the start push the rest along by one row; this shift cancels that.
        MoveContent(rowStep);
    }
}

void GirdScrollView::Register(Platform::ComponentRegistry& registry) {
    registry.RegisterEnum<MovementType>({{"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    auto builder = registry.Register<GirdScrollView>("GirdScrollView");
    Fields(builder)
        .Field("movementType", &GirdScrollView::movementType)
        .Field("canDrag", &GirdScrollView::canDrag)
        .Field("elasticrange", &GirdScrollView::elasticrange);
}

} // namespace Quarvel
