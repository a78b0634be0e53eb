/*
 * Sets a view's visibility and item count, then refills, also when hiding it.
 */
#include "ui/ScrollViewHelper.h"

#include "ui/LoopVerticalScrollView.h"

namespace Quarvel {

void ScrollViewHelper::SetVisible(LoopVerticalScrollView& view, bool visible, int count) {
    view.SetActive(visible);
    view.itemCount = count;
    view.RefillCells();
}

} // namespace Quarvel
