// The merge window, its widgets and its event handlers, in the order of the game's code.
#include "merge/RegisterMerge.h"

#include "core/TypeRegistry.h"
#include "merge/view/ESForgingBtn.h"
#include "merge/view/ESItem.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/view/ESMergeGridGroup.h"
#include "merge/window/UIMerge.h"
#include "merge/window/UIMergeEvents.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// Lists the merge window's types for the registry: the window first, then its widgets, then the
// handlers. A new widget, system or handler of this window needs its own entry here, as nothing in
// this function finds types by itself.
void RegisterMergeWindow(TypeRegistry& r) {
    r.Entity<UIMerge>();
    r.System<UIMergeDestroySystem>();
    RegisterWindowView<UIMergeViewComponent>(r, "UI_Merge");
    // Uses the same key as the window view above; change one and the other has to follow.
    r.Attribute<AUIEventAttribute, UIMergeEventHandler>(UIMerge::StaticType(), "UI_Merge");
    // ESItem alone is registered with an asset path; the three widget views below are given none.
    RegisterWidgetView<ESItem, ESItemViewComponent>(r, "ui/objects/ES_Item");
    r.System<ESItemSystem::ESItemAwakeSystem>();
    r.System<ESItemSystem::ESItemDestroySystem>();
    RegisterWidgetView<ESMergeGrid, ESMergeGridViewComponent>(r);
    r.System<ESMergeGridSystem::ESMergeGridAwakeSystem>();
    r.System<ESMergeGridSystem::ESMergeGridDestroySystem>();
    RegisterWidgetView<ESMergeGridGroup, ESMergeGridGroupViewComponent>(r);
    // The group has a destroy system but no awake system here, unlike the item and the cell.
    r.System<ESMergeGridGroupSystem::ESMergeGridGroupDestroySystem>();
    RegisterWidgetView<ESForgingBtn, ESForgingBtnViewComponent>(r);
    r.Event<MergeGridItemBeginDragEventPlayAnim>();
    r.Event<MergeGridItemEndDragEventPlayAnim>();
    // Registered as an attribute, not an event: it is a drag-and-drop watcher, though it stands
    // among the drag event handlers.
    r.Attribute<DragDropWatcherAttribute, DragDropWathcerUIMergeOnDragRefreshRecycleBin>();
    r.Event<MergeGridItemBeginDragEventRefreshUIMerge>();
    r.Event<ExChangeItemEventGridViewRefresh>();
    r.Event<MergeGridAddItemEventUIMergeNewItem>();
    r.Event<MergeGridRemoveItemEventUIMergeRemoveItem>();
    r.Event<MergeGridMergeEventMergeItem>();
    r.Event<MergeGridItemUpgradeEventRefreshItem>();
    r.Event<MergeGridUnlockEventRefreshView>();
    r.Event<MergeGridGroupUnlockEventRefreshView>();
    r.Event<MergeGridLevelUpEventUIMergeRefresh>();
    r.Event<IdleInComeLevelUpEventUIMergeRefresh>();
    r.Event<MoneyRefreshEventUIMergeRefresh>();
    r.Event<BeforeAutoMergeResetAllItem>();
}

} // namespace Quarvel
