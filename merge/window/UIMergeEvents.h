/*
 * Declares the handlers that tie the merge window to the board, one class per event and each with
 * a single Run. The classes hold no state of their own: a handler gets everything from the scene
 * and the event, so one handler does not depend on another having run.
 */
#pragma once
// How the merge window follows the board: item widgets built, removed, swapped and merged, cells
// and groups unlocked, and the buttons refreshed on money, level and income changes. Handlers
// that need the window do nothing before it exists.
#include "blocks/values/CurrencyComponent.h"
#include "core/AEvent.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/MergeEvents.h"
#include "merge/MergeLevelComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/MergeGridItemDragEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

// Unlike the others this is a drag-drop watcher: Run is a plain call, gets the client scene inside
// its argument and cannot wait for anything.
class DragDropWathcerUIMergeOnDragRefreshRecycleBin final : public IDragDropWatcher {
public:
    void Run(const DragDropArg& arg) override;
};
class MergeGridItemBeginDragEventRefreshUIMerge final : public AEvent<MergeGridItemBeginDragEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridItemBeginDragEvent a) override;
};
class ExChangeItemEventGridViewRefresh final : public AEvent<MergeGridExchangeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridExchangeEvent a) override;
};
// Events are passed by value, so a Run that suspends keeps its own copy in the coroutine frame.
// The scene is only a reference and is used before the first suspension.
class MergeGridAddItemEventUIMergeNewItem final : public AEvent<MergeGridAddItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridAddItemEvent a) override;
};
class MergeGridRemoveItemEventUIMergeRemoveItem final : public AEvent<MergeGridRemoveItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridRemoveItemEvent a) override;
};
// Run finishes only after the animation and the new widget are done, so whoever awaits the event
// waits for them too.
class MergeGridMergeEventMergeItem final : public AEvent<MergeItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeItemEvent a) override;
};
class MergeGridItemUpgradeEventRefreshItem final : public AEvent<MergeGridItemUpgradeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridItemUpgradeEvent a) override;
};
class MergeGridUnlockEventRefreshView final : public AEvent<MergeGridUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridUnlockEvent a) override;
};
class MergeGridGroupUnlockEventRefreshView final : public AEvent<MergeGridGroupUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridGroupUnlockEvent a) override;
};
// The one handler here with work beyond the window: it also reports the level to analytics.
class MergeGridLevelUpEventUIMergeRefresh final : public AEvent<MergeLevelUpEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeLevelUpEvent a) override;
};
class IdleInComeLevelUpEventUIMergeRefresh final : public AEvent<IdleInComeLevelUpEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleInComeLevelUpEvent a) override;
};
class MoneyRefreshEventUIMergeRefresh final : public AEvent<MoneyRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MoneyRefreshEvent a) override;
};
class BeforeAutoMergeResetAllItem final : public AEvent<BeforeAutoMerge> {
protected:
    KivTask<> Run(EntityScene& scene, BeforeAutoMerge a) override;
};

} // namespace Quarvel
