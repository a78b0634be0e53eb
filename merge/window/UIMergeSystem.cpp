/*
 * Builds the merge board's window from the player's board data and keeps its widgets in step with
 * it. ShowWindowAsync gathers one task per group and per cell; each puts a widget on the next
 * scene slot and files it under its config id in gridGroupDict or gridDict, where later refreshes
 * and item changes look it up. Drops run the other way: the engine node is resolved to a board
 * cell through its entity id, and MergeHelper gets the cell, not the widget. isLoad goes up after
 * all those tasks have ended, and FindLoaded hides the window until then.
 */
#include "merge/window/UIMerge.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTaskHelper.h"
#include "core/Root.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "merge/view/ESBoxBtn.h"
#include "merge/view/ESNewPartBtn.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/Droppable.h"
#include "ui/window/DroppableComponent.h"
#include "ui/media/ParticleHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIShown.h"
#include "ui/VibrationViewComponent.h"
#include "world/view/CurrencyBarFlyTarget.h"

#include <vector>

namespace Quarvel {

namespace {

// The board cell an engine object was tagged with, when it is one of the player's cells.
MergeGrid* TaggedCell(const MergeGridComponent& board, const Platform::Node* node) {
    // A null node and a node without the id component both give null, so drop handlers can pass
    // what the engine hands them and test only the result.
    const auto* id = node == nullptr ? nullptr : node->GetComponent<SceneObjectEntityIdComponent>();
    return id == nullptr ? nullptr : board.GetChild<MergeGrid>(id->EntityId);
}

} // namespace

// Emptying the maps also restarts the slot numbering at 0, because NewGrid and NewGridGroup use
// the map's size as the index of the next slot.
void UIMergeDestroySystem::Destroy(UIMerge& self) {
    self.gridDict.clear();
    self.gridGroupDict.clear();
}

void UIMergeSystem::RegisterUIEvent(UIMerge& self) {
    UIMergeViewComponent* view = self.View();
    if (view == nullptr) return;
    if (ESForgingBtn* draw = view->ESForgingBtn()) ESForgingBtnSystem::RegisterUIEvent(*draw);
    if (ESincomeUpgrade* income = view->ESincomeUpgrade()) ESincomeUpgradeSystem::RegisterUIEvent(*income);
    Platform::Image* bin = view->E_RecycleBinImage();
    auto* target = bin == nullptr ? nullptr : bin->GetNode().GetComponent<Droppable>();
    if (target == nullptr) return;
    // The listener holds a Ref and tests IsDisposed first, since a drop can arrive after the
    // window has been disposed.
    Ref<UIMerge> ref(self);
    target->OnDropAction.AddListener([ref](Droppable* droppable, Draggable* dragged) {
        if (!ref->IsDisposed()) OnDropRecycleBin(*ref, droppable, dragged);
    });
}

KivTask<> UIMergeSystem::ShowWindowAsync(Ref<UIMerge> self, Entity*) {
    // Loading twice would make NewGrid and NewGridGroup look for slots beyond those already
    // filled.
    if (self->isLoad) co_return;
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(*self);
    UIMergeViewComponent* view = self->View();
    if (board == nullptr || view == nullptr) co_return;
    // Kept to compare after the wait: the window can be disposed while its widgets load.
    const int64_t windowId = self->InstanceId();
    std::vector<KivTask<>> tasks;
    // The 2 leaves room for the forging and income widgets, which are optional.
    tasks.reserve(board->groupChildDict.size() + board->childDict.size() + 2);
    for (const auto& [id, group] : board->groupChildDict) tasks.push_back(NewGridGroup(self, group));
    for (const auto& [id, grid] : board->childDict) tasks.push_back(NewGrid(self, grid));
    if (ESForgingBtn* draw = view->ESForgingBtn()) tasks.push_back(ESForgingBtnSystem::ShowWindowAsync(*draw, nullptr));
    if (ESincomeUpgrade* income = view->ESincomeUpgrade()) tasks.push_back(ESincomeUpgradeSystem::ShowWindowAsync(*income, nullptr));
    co_await KivTaskHelper::WaitAll(std::move(tasks));
    // Another id means self is no longer the window this load began for, so isLoad must stay as it
    // is.
    if (self->InstanceId() != windowId) co_return;
    // With no item, this only sets the label's visibility from the drag state and leaves its text
    // alone.
    OnDragRefreshRecycleBin(*self, nullptr);
    // Set before the calls below, so that code reached from them can already get this window
    // through FindLoaded.
    self->isLoad = true;
    MergeHelper::CheckCanMerge();
    // The new-part rewards saved before a restart get their buttons back on the main screen.
    ESNewPartBtnSystem::RestoreSaved(*self);
}

// Reads the map's size and adds its own entry with no wait in between, so two tasks cannot take
// the same slot. With 3 groups placed, the next takes Child(3). This needs distinct config ids: a
// repeated one replaces an entry, and the size does not grow.
KivTask<> UIMergeSystem::NewGridGroup(Ref<UIMerge> self, Ref<MergeGridGroup> group) {
    UIMergeViewComponent* view = self->View();
    Platform::RectTransform* slots = view == nullptr ? nullptr : view->EG_MergeGridGroupGroup();
    Platform::Node* slot = slots == nullptr ? nullptr : slots->GetNode().Child(self->gridGroupDict.size());
    // The slot is also null when the view is, so this check covers the use of view below. A group
    // without a slot stops the load with an exception instead of being left out.
    if (slot == nullptr) throw std::out_of_range("UIMerge: no slot for group " + std::to_string(group->configId));
    auto* widget = view->AddChild<ESMergeGridGroup>();
    widget->AddComponent<ESMergeGridGroupViewComponent>(slot);
    // The data goes in before the events are registered and the widget is shown, so both steps
    // find the group in place.
    widget->data = group;
    self->gridGroupDict.insert_or_assign(group->configId, Ref<ESMergeGridGroup>(*widget));
    ESMergeGridGroupSystem::RegisterUIEvent(*widget);
    co_await ESMergeGridGroupSystem::ShowWindowAsync(*widget, nullptr);
}

// Takes its slot in the same way as NewGridGroup, then fills the cell in order: drop area, item,
// box, events, show.
KivTask<> UIMergeSystem::NewGrid(Ref<UIMerge> self, Ref<MergeGrid> grid) {
    UIMergeViewComponent* view = self->View();
    Platform::RectTransform* slots = view == nullptr ? nullptr : view->EG_MergeGridGroup();
    Platform::Node* slot = slots == nullptr ? nullptr : slots->GetNode().Child(self->gridDict.size());
    if (slot == nullptr) throw std::out_of_range("UIMerge: no slot for cell " + std::to_string(grid->configId));
    auto* widget = view->AddChild<ESMergeGrid>();
    widget->AddComponent<ESMergeGridViewComponent>(slot);
    widget->data = grid;
    // The widget can be disposed during the waits below, so it is reached through this Ref and
    // tested again after the item and after the box.
    Ref<ESMergeGrid> widgetRef(*widget);
    // Must come before NewItemToGrid, which finds the widget by looking up this entry.
    self->gridDict.insert_or_assign(grid->configId, widgetRef);
    ESMergeGridViewComponent* gridView = ESMergeGridSystem::View(*widget);
    Platform::RectTransform* area = gridView == nullptr ? nullptr : gridView->EG_Drop();
    auto* drop = widget->GetComponent<DroppableComponent>();
    if (drop != nullptr && area != nullptr) {
        // The Droppable is read after Load has received the drop area and the cell. OnGridDrop can
        // act only if the droppable's node carries the cell's entity id.
        DroppableComponentSystem::Load(*drop, &area->GetNode(), grid.get());
        if (Droppable* target = drop->Droppable.Get())
            target->OnDropAction.AddListener([self](Droppable* droppable, Draggable* dragged) {
                if (!self->IsDisposed()) OnGridDrop(*self, droppable, dragged);
            });
    }
    if (grid->item) co_await NewItemToGrid(self, grid->configId);
    if (widgetRef->IsDisposed()) co_return;
    // A gift box saved on the cell stands on it again.
    if (grid->HasBox()) co_await ESBoxBtnSystem::NewBox(Ref<Entity>(*widgetRef), slot, grid);
    if (widgetRef->IsDisposed()) co_return;
    ESMergeGridSystem::RegisterUIEvent(*widgetRef);
    co_await ESMergeGridSystem::ShowWindowAsync(*widgetRef, nullptr);
}

// Of the cells, only the next one to unlock is refreshed; a change in another cell needs
// RefreshGrid with its id.
void UIMergeSystem::Refresh(UIMerge& self) {
    UIMergeViewComponent* view = self.View();
    if (view == nullptr) return;
    if (ESForgingBtn* draw = view->ESForgingBtn()) ESForgingBtnSystem::Refresh(*draw);
    if (ESincomeUpgrade* income = view->ESincomeUpgrade()) ESincomeUpgradeSystem::Refresh(*income);
    if (MergeGridComponent* board = MergeGridComponentSystem::GetMy(self)) {
        const auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(*board);
        if (found && next != nullptr)
            if (ESMergeGrid* widget = GetGrid(self, next->configId)) ESMergeGridSystem::Refresh(*widget);
    }
    RefreshGroup(self);
}

void UIMergeSystem::RefreshForgingBtn(UIMerge& self) {
    UIMergeViewComponent* view = self.View();
    if (ESForgingBtn* draw = view == nullptr ? nullptr : view->ESForgingBtn()) ESForgingBtnSystem::Refresh(*draw);
}

void UIMergeSystem::RefreshGroup(UIMerge& self) {
    for (auto& [id, group] : self.gridGroupDict)
        if (group && !group->IsDisposed()) ESMergeGridGroupSystem::Refresh(*group);
}

// Call it only for a cell whose widget exists: an unknown id throws here, while GetGrid answers
// null.
void UIMergeSystem::RefreshGrid(UIMerge& self, int32_t id) {
    Ref<ESMergeGrid>* widget = self.gridDict.Find(id);
    if (widget == nullptr || !*widget) throw std::out_of_range("UIMerge: no widget for cell " + std::to_string(id));
    ESMergeGridSystem::Refresh(**widget);
}

// Gives null when the cell has no live widget or the widget has no data. A missing drag root does
// not stop the item; it is passed on as null.
KivTask<ESItem*> UIMergeSystem::NewItemToGrid(Ref<UIMerge> self, int32_t gridId) {
    ESMergeGrid* widget = GetGrid(*self, gridId);
    if (widget == nullptr || !widget->data) co_return nullptr;
    UIMergeViewComponent* view = self->View();
    Platform::RectTransform* dragRoot = view == nullptr ? nullptr : view->EG_DragRoot();
    KivTask<ESItem*> made = ESMergeGridSystem::NewItem(Ref<ESMergeGrid>(*widget), dragRoot == nullptr ? nullptr : &dragRoot->GetNode(),
                                                       widget->data->item);
    co_return co_await std::move(made);
}

// Both nodes must resolve to unlocked cells of the player's board, and the target must hold no
// box; otherwise the drop does nothing. A cell dropped on itself is not filtered out here, so
// MergeHelper::OnDrop receives it too.
void UIMergeSystem::OnGridDrop(UIMerge& self, Droppable* droppable, Draggable* dragged) {
    if (!DragDropComponentSystem::CanDrag() || droppable == nullptr || dragged == nullptr) return;
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    if (board == nullptr) return;
    MergeGrid* source = TaggedCell(*board, &dragged->GetNode());
    MergeGrid* target = TaggedCell(*board, &droppable->GetNode());
    if (source == nullptr || target == nullptr || !GridSystem::IsUnlock(*source) || !GridSystem::IsUnlock(*target) || target->HasBox()) return;
    // The target goes first and the source second. The task is started without being awaited, so
    // the handler may return before the drop is settled.
    MergeHelper::OnDrop(Ref<MergeGrid>(*target), Ref<MergeGrid>(*source)).Coroutine();
}

void UIMergeSystem::RemoveItemFromGrid(UIMerge& self, int32_t gridId) {
    if (ESMergeGrid* widget = GetGrid(self, gridId)) ESMergeGridSystem::RemoveItem(*widget);
}

// Null covers an id never filed, an empty Ref and a disposed widget, so callers need a single
// test.
ESMergeGrid* UIMergeSystem::GetGrid(UIMerge& self, int32_t gridId) {
    Ref<ESMergeGrid>* widget = self.gridDict.Find(gridId);
    return widget == nullptr || !*widget || (*widget)->IsDisposed() ? nullptr : widget->get();
}

void UIMergeSystem::RecycleBinSetActive(UIMerge& self, bool active) {
    UIMergeViewComponent* view = self.View();
    SetShown(view == nullptr ? nullptr : view->E_RecycleBinImage(), active);
}

void UIMergeSystem::OnDropRecycleBin(UIMerge& self, Droppable*, Draggable* dragged) {
    if (!DragDropComponentSystem::CanDrag() || dragged == nullptr) return;
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    MergeGrid* source = board == nullptr ? nullptr : TaggedCell(*board, &dragged->GetNode());
    Item* part = source == nullptr ? nullptr : GridSystem::HeldItem(*source);
    // A part in use, or one on a cell in use, cannot be recycled; the drop then ends without any
    // change.
    if (part == nullptr || part->isUsing || source->IsUsing()) return;
    CarFeedback::Vibrate();
    const double price = part->price;
    // Recycling runs on the scene that owns the board, while the reward's flight looks up the
    // client scene from the window.
    EntityScene* scene = EntitySceneHelper::DomainScene(*board);
    if (scene == nullptr) return;
    MergeHelper::Recycle(*scene, source->configId).Coroutine();
    ClaimRecycleReward(Ref<UIMerge>(self), price).Coroutine();
}

// Plays only the flight of the icons from the bin to the money display; the balance is not touched
// here. Without a bin image or a client scene it ends quietly.
KivTask<> UIMergeSystem::ClaimRecycleReward(Ref<UIMerge> self, double) {
    UIMergeViewComponent* view = self->View();
    Platform::Image* bin = view == nullptr ? nullptr : view->E_RecycleBinImage();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    if (bin == nullptr || client == nullptr) co_return;
    const Platform::Vec3 start = bin->GetNode().Position();
    const Platform::Vec3 end = CurrencyBarFlyTarget::Money(*client, start);
    co_await ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, FlyIcons, CurrencyType::Money);
}

void UIMergeSystem::OnDragRefreshRecycleBin(UIMerge& self, const Item* item) {
    UIMergeViewComponent* view = self.View();
    Platform::TextLabel* money = view == nullptr ? nullptr : view->E_MoneyTextRecycleLabel();
    if (money == nullptr) return;
    // Visibility is set before the item is checked, so a call without an item can still hide the
    // label when a drag ends.
    SetShown(money, DragDropComponentSystem::OnDrag());
    if (item == nullptr || item->IsDisposed()) return;
    // The label shows the recycling value, not the full price: with a RecycleMul of 0.5, a price
    // of 3000 passes 1500 to ToUnit.
    const double value = item->price * static_cast<double>(ItemHelper::LoadedTables().TbMergeConfig.RecycleMul);
    RichTextHelper::SetTextL10N(money, RecycleKey, {NumberUnitConversion::ToUnit(value, 1000, 3)});
}

UIMerge* UIMergeSystem::Find(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    auto* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    return windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UIMerge>(*windows);
}

// Use this rather than Find when the widgets are needed: during loading the maps may be only
// partly filled.
UIMerge* UIMergeSystem::FindLoaded(const Entity& entity) {
    UIMerge* window = Find(entity);
    return window != nullptr && window->isLoad ? window : nullptr;
}

} // namespace Quarvel
