/*
 * Sets the visibility and the count before the refill, because RefillCells reads itemCount while
 * it adds cells.
 */
#include "ui/scroll/ScrollViewHelper.h"

#include "ui/scroll/LoopVerticalScrollView.h"

namespace Quarvel {

void ScrollViewHelper::SetVisible(LoopVerticalScrollView& view, bool visible, int count) {
    view.SetActive(visible);
    view.itemCount = count;
    view.RefillCells();
}

} // namespace Quarvel
