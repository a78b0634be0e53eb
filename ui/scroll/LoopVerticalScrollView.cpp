/*
 * Scrolls a list of any length with a small set of cells. RefillCells lays out the first cells and
 * decides whether the list can be dragged at all. After that, Update eases the content back at the
 * two ends, and LateUpdate moves it by _dragDelta, lets that speed fade and recycles cells through
 * FollowUp or FollowDown. _cellStartIndex is the first item that has a cell and _cellEndIndex is
 * one past the last.
 */
#include "ui/scroll/LoopVerticalScrollView.h"

#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Node.h"

namespace Quarvel {

void LoopVerticalScrollView::RefreshCellSize() {
    auto* layout = Content().GetNode().GetComponent<Platform::VerticalLayoutGroup>();
    if (layout == nullptr) throw Platform::MissingObjectError();
    // A cell of 100 with a spacing of 10 gives a step of 110; without a template the step is the
    // spacing alone.
    float cellHeight = templateRect ? templateRect->GetRect().height : 0;
    _cellSizeWithSpacing = cellHeight + layout->spacing;
}

void LoopVerticalScrollView::RefillCells() {
    // A second refill must not pile the new cells over the old ones.
    ClearCells();
    RefreshCellSize();
    _cellStartIndex = 0;
    _cellEndIndex = 0;
    float viewHeight = ViewHeight();
    // A view of 600 with a step of 110 holds 5.45 items: five items are all shown and cannot be
    // dragged, while six start with the cells for 0, 110 and so on up to 550.
    if (viewHeight / _cellSizeWithSpacing >= static_cast<float>(itemCount)) {
        _canDrag = false;
        for (int i = 0; i < itemCount; ++i) AddCellAtEnd();
        return;
    }
    _canDrag = true;
    // With a step that is not positive, `filled` would never grow to the view height and the loop
    // below would not end.
    if (_cellSizeWithSpacing <= 0) return;
    for (float filled = 0; filled < viewHeight; filled += _cellSizeWithSpacing) AddCellAtEnd();
}

void LoopVerticalScrollView::Update() {
    if (!_canDrag) return;
    // Unscaled time keeps the list moving while the game clock is slowed or stopped. LateUpdate
    // and PullContent use the stored value.
    _deltaTime = static_cast<float>(Platform::Host::Get().UnscaledDeltaTime());
    if (_dragDelta != 0) RecomputeContentBounds();
    if (movementType == MovementType::Clamped) return;
    if (_cellStartIndex == 0) PullAtTop();
    if (_cellEndIndex >= itemCount) PullAtBottom();
}

// While item 0 has a cell and no drag is on, the content eases to the top anchor and leftover
// speed is dropped. During a drag, the speed is cut once the content is 30 past the anchor, before
// LateUpdate can apply it.
void LoopVerticalScrollView::PullAtTop() {
    if (!_isDraging) {
        PullContent(_contentAnchorTopTarget);
        _dragDelta = 0;
    } else if (ContentY() <= _contentAnchorTopTarget.y - ElasticDragRange) {
        _dragDelta = 0;
    }
}

void LoopVerticalScrollView::PullAtBottom() {
    if (!_isDraging) {
        PullContent(_contentAnchorBottomTarget);
        _dragDelta = 0;
    } else if (ContentY() >= _contentAnchorBottomTarget.y + ElasticDragRange) {
        _dragDelta = 0;
    }
}

void LoopVerticalScrollView::LateUpdate() {
    if (_dragDelta == 0) return;
    RecomputeContentBounds();
    MoveContent(_dragDelta);
    // At 6.5 and a frame of 0.02 s the speed loses 13 percent, so 50 becomes 43.5. The clamp keeps
    // a long frame from reversing the direction.
    _dragDelta -= _dragDelta * Platform::Clamp01(deceleration * _deltaTime);
    if (_dragDelta >= 0) {
        FollowUp(_cellSizeWithSpacing);
    } else if (_cellStartIndex > 0) {
        FollowDown(_cellSizeWithSpacing);
    }
}

void LoopVerticalScrollView::FollowUp(float step) {
    if (_cellEndIndex >= itemCount) {
        // The height is read on the next line, so the layout has to take in the last added cell
        // now and not later in the frame.
        Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(Content().GetNode());
        _contentAnchorBottomTarget = {0, ContentHeight() - ViewHeight()};
        return;
    }
    if (_contentBounds.yMax() - _viewBounds.yMax() > step) {
        RemoveCellAtStart();
        // Without its first cell the rest of the list moves up by one step; lowering the content
        // by the same step keeps the visible cells in place.
        MoveContent(-step);
        AddCellAtEnd();
    }
    // The cell added just above may have been the last item: no cell past the list.
    if (_viewBounds.yMin() < _contentBounds.yMin() && _cellEndIndex < itemCount) AddCellAtEnd();
}

void LoopVerticalScrollView::FollowDown(float step) {
    if (_viewBounds.yMin() - _contentBounds.yMin() > step) RemoveCellAtEnd();
    if (_viewBounds.yMax() > _contentBounds.yMax()) {
        AddCellAtStart();
        // The new first cell pushes the others down by one step, and raising the content makes up
        // for it.
        MoveContent(step);
    }
}

void LoopVerticalScrollView::Register(Platform::ComponentRegistry& registry) {
    registry.RegisterEnum<MovementType>({{"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    auto builder = registry.Register<LoopVerticalScrollView>("LoopVerticalScrollView");
    Fields(builder).Field("movementType", &LoopVerticalScrollView::movementType);
}

} // namespace Quarvel
