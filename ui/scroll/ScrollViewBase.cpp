/*
 * Turns drags into a speed, moves cells between the pool and the content, and measures rectangles
 * in the viewport's space. Awake has to come first, as it sets up the pool that the cell steps
 * draw from. Those steps keep the order of the content's children in line with the items from
 * _cellStartIndex up to, but not including, _cellEndIndex. The drag callbacks only record the
 * speed and whether a drag is on; moving the content is left to the derived view.
 */
#include "ui/scroll/ScrollViewBase.h"

#include "core/EngineExtensions.h"
#include "core/LogPrinter.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

using Platform::Node;
using Platform::Rect;
using Platform::RectTransform;
using Platform::Vec3;

void ScrollViewBase::SetActive(bool active) { BehaviourExtension::SetActiveEx(NodePtr(), active); }

void ScrollViewBase::Awake() {
    // A missing template is logged but does not stop Awake: the pool is still initialised, and the
    // list stays empty.
    if (!templateRect) LogPrinter::Error(NoTemplateError);
    _trans = NodePtr();
    if (viewRect) _viewBounds = BoundsInView(*viewRect);
    _gameObjectPool.Init(_trans, templateRect ? templateRect->NodePtr() : nullptr);
}

void ScrollViewBase::ClearCells() {
    Content().anchoredPosition = {0, 0};
    Node& content = Content().GetNode();
    // Counting down keeps the remaining indexes valid as cells leave the content, and this form
    // also handles zero children with an unsigned index. The item indexes are not reset here; the
    // caller does that.
    for (size_t i = content.ChildCount(); i-- > 0;) ReturnCellToPool(content.Child(i));
}

void ScrollViewBase::ReturnCellToPool(Node* cell) { _gameObjectPool.Recycle(cell); }

void ScrollViewBase::InvokeRenderCall(int index, Node* cell) {
    if (_renderCell) _renderCell(index, cell);
}

void ScrollViewBase::OnBeginDrag(Platform::PointerEventData&) {
    if (!CanDrag()) return;
    // A new drag stops whatever motion was left from the last one.
    _dragDelta = 0;
    _isDraging = true;
}

void ScrollViewBase::OnDrag(Platform::PointerEventData& data) {
    if (!CanDrag()) return;
    // With the default limit of 50, a pointer step of 80 counts as 50 and one of -80 as -50. The
    // limit must not be negative, because std::clamp needs its bounds in order.
    _dragDelta = std::clamp(data.delta.y, -maxDragValue, maxDragValue);
}

void ScrollViewBase::OnEndDrag(Platform::PointerEventData&) {
    if (!CanDrag()) return;
    // _dragDelta is kept, so the list can coast on after the release.
    _isDraging = false;
}

// A pool without a template hands out nothing, and then no index moves.
void ScrollViewBase::AddCellAtEnd() {
    BehaviourPoolObject* cell = _gameObjectPool.Fetch(&Content().GetNode());
    if (cell == nullptr) return;
    // The sibling order is the item order, so the place of a pooled cell is set explicitly.
    cell->Trans->SetAsLastSibling();
    InvokeRenderCall(_cellEndIndex, cell->Trans);
    ++_cellEndIndex;
}

void ScrollViewBase::AddCellAtStart() {
    BehaviourPoolObject* cell = _gameObjectPool.Fetch(&Content().GetNode());
    if (cell == nullptr) return;
    cell->Trans->SetAsFirstSibling();
    // The start index names an item already shown, so it drops first: from 3, the new cell draws
    // item 2. The caller must make sure that it is above 0.
    --_cellStartIndex;
    InvokeRenderCall(_cellStartIndex, cell->Trans);
}

void ScrollViewBase::RemoveCellAtStart() {
    Node& content = Content().GetNode();
    if (content.ChildCount() == 0) return;
    ReturnCellToPool(content.Child(0));
    ++_cellStartIndex;
}

void ScrollViewBase::RemoveCellAtEnd() {
    Node& content = Content().GetNode();
    if (content.ChildCount() == 0) return;
    ReturnCellToPool(content.Child(content.ChildCount() - 1));
    --_cellEndIndex;
}

RectTransform& ScrollViewBase::View() const {
    if (!viewRect) throw Platform::MissingObjectError();
    return *viewRect;
}

RectTransform& ScrollViewBase::Content() const {
    if (!contentRect) throw Platform::MissingObjectError();
    return *contentRect;
}

Rect ScrollViewBase::BoundsInView(const RectTransform& rect) const {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    const Node& view = View().GetNode();
    Vec3 first = view.InverseTransformPoint(corners[0]);
    // Starting from a real corner and not from 0 keeps the origin out of the box; all four corners
    // count because a rotated rectangle can have its extremes at any of them.
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (int i = 1; i < 4; ++i) {
        Vec3 p = view.InverseTransformPoint(corners[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ScrollViewBase::PullContent(Platform::Vec2 target) {
    RectTransform& content = Content();
    // At an elasticity of 5 and a frame of 0.02 s, a tenth of the remaining way is covered: 30
    // away becomes 27, then 24.3.
    content.anchoredPosition = Platform::Vec2::Lerp(content.anchoredPosition, target, Platform::Clamp01(_deltaTime * elasticity));
}

} // namespace Quarvel
