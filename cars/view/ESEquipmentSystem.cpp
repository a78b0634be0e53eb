/*
 * Keeps a hidden item widget for each filled slot of a car, shows the level labels, and passes
 * board drops and speed-up taps on. The widgets live in itemDict by part kind: NewItem builds one,
 * SetItem enters it, RemoveItem disposes it, and the two ExcChange methods move widgets after the
 * parts themselves have been swapped. Awake adds the droppable component that RegisterUIEvent
 * needs to wire drops. ShowWindowAsync has to take the alpha group before it calls Refresh,
 * because a fade without the group does nothing.
 */
#include "cars/view/ESEquipment.h"

#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "cars/EquipmentHelper.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTaskHelper.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Tweens.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/Droppable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/DroppableComponent.h"
#include "ui/RichTextHelper.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

#include <vector>

namespace Quarvel {

namespace {

Platform::Node* Root(ESEquipment& self) {
    auto* view = ESEquipmentSystem::View(self);
    return view == nullptr ? nullptr : view->uiTransform.Get();
}

// The board cell the dragged object was lifted from, when it is one of the player's cells.
MergeGrid* DraggedCell(const ESEquipment& self, Draggable& dragged) {
    const auto* id = dragged.GetNode().GetComponent<SceneObjectEntityIdComponent>();
    Unit* player = UnitHelper::GetMyUnit(self);
    auto* board = player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
    if (id == nullptr || board == nullptr) return nullptr;
    // The id on the dragged node is matched against the children of the player's board.
    // OnEquipmentDrop treats a null result as nothing to drop.
    return board->GetChild<MergeGrid>(id->EntityId);
}

} // namespace

void ESEquipmentSystem::ESEquipmentAwakeSystem::Awake(ESEquipment& self, EquipmentComponent* data) {
    self.data = data == nullptr ? nullptr : Ref<EquipmentComponent>(*data);
    self.itemDict.clear();
    self.canvasGroup.Reset();
    self.fingerPosition = {};
    self.AddComponent<DroppableComponent>();
}

// Goes through itemDict, so a widget has to be entered there to be disposed here. One that was
// disposed earlier may still have its entry, hence the test.
void ESEquipmentSystem::ESEquipmentDestroySystem::Destroy(ESEquipment& self) {
    for (auto& [kind, item] : self.itemDict)
        if (item && !item->IsDisposed()) item->Dispose();
    self.itemDict.clear();
    self.data = nullptr;
    self.canvasGroup.Reset();
}

// The tap listener is wired before the drop area is looked at, so speed-up works even without one.
// Listeners are added and not replaced: a second call on the same widget would make one tap run
// OnSpeedUp twice.
void ESEquipmentSystem::RegisterUIEvent(ESEquipment& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<ESEquipment> ref(self);
    if (Platform::Button* button = view->E_SpeedUpBtnButton())
        button->onClick.AddListener([ref] {
            if (ref && !ref->IsDisposed()) OnSpeedUp(*ref);
        });
    auto* drop = self.GetComponent<DroppableComponent>();
    Platform::RectTransform* area = view->EG_Drop();
    if (drop == nullptr || area == nullptr) return;
    DroppableComponentSystem::Load(*drop, &area->GetNode(), self.data.get());
    if (Droppable* target = drop->Droppable.Get())
        target->OnDropAction.AddListener([ref](Droppable* droppable, Draggable* dragged) {
            if (ref && !ref->IsDisposed()) OnEquipmentDrop(*ref, droppable, dragged);
        });
}

KivTask<> ESEquipmentSystem::ShowWindowAsync(Ref<ESEquipment> self, Entity*) {
    SetActive(*self, false);
    auto* view = View(*self);
    Platform::RectTransform* group = view == nullptr ? nullptr : view->EG_EquipLevel();
    self->canvasGroup = group == nullptr ? nullptr : group->GetNode().GetComponent<Platform::AlphaGroup>();
    Refresh(*self);
    co_return;
}

void ESEquipmentSystem::Refresh(ESEquipment& self) {
    // Follows the drag state at this moment: alpha 1 while something is dragged, 0.5 otherwise.
    SetLevelTextActive(self, DragDropComponentSystem::OnDrag());
    auto* view = View(self);
    if (view == nullptr) return;
    const EquipmentComponent* data = self.data.get();
    RefreshLevel(view->E_EngineLevelTextText(), data, EquipmentType::Engine);
    // The label names differ from the part kinds: the Tail label shows the frame and the Tire
    // label the wheels.
    RefreshLevel(view->E_TailLevelTextText(), data, EquipmentType::Frame);
    RefreshLevel(view->E_TireLevelTextText(), data, EquipmentType::Wheels);
}

// Walks from slot to item to table row, and a gap at any step leaves row null. The label is then
// hidden, so an emptied slot does not keep showing its former level.
void ESEquipmentSystem::RefreshLevel(Platform::TextLabel* label, const EquipmentComponent* data, EquipmentType type) {
    if (label == nullptr) return;
    const EquipSlot* slot = data == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*data, type);
    const Item* item = slot == nullptr ? nullptr : slot->GetItem();
    const DocEquipment* row = item == nullptr || item->IsDisposed() ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    label->GetNode().SetActive(row != nullptr);
    if (row != nullptr) RichTextHelper::SetTextByKey(label, {row->Level});
}

void ESEquipmentSystem::SetLevelTextActive(ESEquipment& self, bool flag) { SetLevelTextAlpha(self, flag ? DragAlpha : RestAlpha); }

void ESEquipmentSystem::SetLevelTextAlpha(ESEquipment& self, float alpha) {
    Platform::AlphaGroup* group = self.canvasGroup.Get();
    if (group == nullptr) return;
    // Stops the running fade first, or two tweens would write the same alpha. If a drag ends 0.4
    // seconds into the fade to 1, that fade would still pull upwards while the new one heads for
    // 0.5.
    Platform::Tweens::KillAll(group);
    Platform::Tweens::DoFade(group, alpha, FadeSeconds);
}

void ESEquipmentSystem::SetActive(ESEquipment& self, bool flag) {
    if (Platform::Node* root = Root(self)) root->SetActive(flag);
}

void ESEquipmentSystem::SetActive(ESEquipment& self, bool flag, EquipmentType) { SetActive(self, flag); }

// The slot follows from the part's own type and not from the place of the drop: wheels released
// over the engine still go to the wheels slot. An empty cell, or an item without an equipment row,
// leaves slot null and the drop is ignored.
void ESEquipmentSystem::OnEquipmentDrop(ESEquipment& self, Droppable*, Draggable* dragged) {
    if (!DragDropComponentSystem::CanDrag() || dragged == nullptr || !self.data) return;
    MergeGrid* cell = DraggedCell(self, *dragged);
    Item* item = cell == nullptr ? nullptr : cell->item.get();
    const DocEquipment* row = item == nullptr || item->IsDisposed() ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    EquipSlot* slot = row == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*self.data, row->Type);
    if (slot == nullptr) return;
    EquipmentHelper::OnDrop(*slot, *cell);
}

void ESEquipmentSystem::OnSpeedUp(ESEquipment& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    World* world = worlds == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*worlds);
    IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    // Tested ahead of the feedback, so a tap while the world is not shown gives neither sound nor
    // vibration. A missing tap component, by contrast, costs only the OnTap call.
    if (world == nullptr || !world->isShow) return;
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(TableConfigHelper::RequireLoaded<std::logic_error>("ESEquipment: no tables").tables->TbAudioConfig.ButtonSound);
    if (tap != nullptr) IdleTapComponentSystem::OnTap(*tap, true);
    CarFeedback::Vibrate();
}

// Gathers one task for each slot that holds an item and resumes when all are done. A disposed item
// still gets its task, which NewItem ends without building anything.
KivTask<> ESEquipmentSystem::AddAllItemToEquipment(Ref<ESEquipment> self) {
    if (!self->data) co_return;
    std::vector<KivTask<>> tasks;
    for (const auto& [kind, slot] : self->data->childDict)
        if (slot->GetItem() != nullptr) tasks.push_back(AddItemToEquipment(self, slot));
    co_await KivTaskHelper::WaitAll(std::move(tasks));
}

KivTask<> ESEquipmentSystem::AddItemToEquipment(Ref<ESEquipment> self, Ref<EquipSlot> slot) {
    co_await NewItem(self, slot);
    // Runs even when NewItem built nothing, so the labels match the slots either way.
    if (!self->IsDisposed()) Refresh(*self);
}

KivTask<> ESEquipmentSystem::NewItem(Ref<ESEquipment> self, Ref<EquipSlot> slot) {
    Item* item = slot->GetItem();
    auto* view = View(*self);
    Platform::RectTransform* area = view == nullptr ? nullptr : view->EG_Drop();
    if (item == nullptr || item->IsDisposed() || area == nullptr) co_return;
    Platform::Node* drop = &area->GetNode();
    Ref<ESItem> widget(*self->AddChild<ESItem>(FromPool, item));
    KivTask<ESItem*> made = ESItemFactory::NewItem(widget, drop, drop, true);
    ESItem* built = co_await std::move(made);
    if (built == nullptr || self->IsDisposed()) {
        // The widget is already a child of this entity but not yet in itemDict, so RemoveItem and
        // Destroy would not find it. A build that failed, or finished after the owner was
        // disposed, is therefore cleaned up here.
        if (!widget->IsDisposed()) widget->Dispose();
        co_return;
    }
    // Entered before its content loads, so a removal or swap during the load already finds the
    // widget.
    SetItem(*self, widget.get());
    co_await ESItemSystem::Load(widget, nullptr);
}

void ESEquipmentSystem::RemoveItem(ESEquipment& self, const EquipSlot& slot) {
    Ref<ESItem>* item = self.itemDict.Find(slot.equipmentType);
    if (item == nullptr) return;
    if (*item && !(*item)->IsDisposed()) (*item)->Dispose();
    self.itemDict.erase(slot.equipmentType);
}

// The key comes from the part's own row, so the widget must already carry its item. A null or
// disposed widget, or a part without a row, changes nothing; the exchange methods count on that
// when one side is empty.
void ESEquipmentSystem::SetItem(ESEquipment& self, ESItem* item) {
    const Item* part = item == nullptr || item->IsDisposed() ? nullptr : item->data.get();
    const DocEquipment* row = part == nullptr ? nullptr : ItemHelper::GetItemEquipmentDoc(part->configId);
    auto* view = View(self);
    Platform::RectTransform* area = view == nullptr ? nullptr : view->EG_Drop();
    if (row == nullptr) return;
    // Replaces an entry of the same kind without disposing its widget. The exchange methods take
    // the old entry out before they come here.
    self.itemDict.insert_or_assign(static_cast<int32_t>(row->Type), Ref<ESItem>(*item));
    ESItemSystem::SetGrid(*item, item, item->esGridId, area == nullptr ? nullptr : &area->GetNode());
    ESItemSystem::Refresh(*item);
    // Comes last, so the widget ends up hidden whatever Refresh did to its visibility.
    ESItemSystem::SetActive(*item, false);
}

void ESEquipmentSystem::ExcChange(ESEquipment& self, EquipSlot& slot, ESMergeGrid* grid) {
    if (grid == nullptr) {
        // With no cell widget to take over, the old one is dropped and a new one is built from the
        // item the slot holds after the swap. The build is not awaited.
        RemoveItem(self, slot);
        AddItemToEquipment(Ref<ESEquipment>(self), Ref<EquipSlot>(slot)).Coroutine();
        return;
    }
    Ref<ESItem>* entry = self.itemDict.Find(slot.equipmentType);
    // Saved before the entry is erased, because SetItem then enters the incoming widget under the
    // same kind. With a level 2 engine in the slot and level 3 in the cell, former is the level 2
    // widget, and it goes to the cell once the level 3 one is in the slot.
    Ref<ESItem> former = entry == nullptr ? nullptr : *entry;
    if (entry != nullptr) self.itemDict.erase(slot.equipmentType);
    // Read before the cell is given the former widget further down, which would otherwise be found
    // here.
    Ref<ESItem> incoming = grid->esItem;
    SetItem(self, incoming.get());
    ESMergeGridSystem::SetItem(*grid, former.get());
    // An empty slot had no widget to hand over, so no drag needs a new home.
    if (!former || former->IsDisposed()) return;
    auto* drag = former->GetComponent<DraggableComponent>();
    auto* incomingDrag = incoming ? incoming->GetComponent<DraggableComponent>() : nullptr;
    // The former widget now belongs to the board, so it takes the drag root of the widget that
    // just left it. Its own root is the fallback when the incoming one has no drag component.
    Platform::Node* dragRoot = incomingDrag != nullptr ? incomingDrag->DragRootTrans.Get() : drag != nullptr ? drag->DragRootTrans.Get() : nullptr;
    if (drag != nullptr) DraggableComponentSystem::SetTrans(*drag, dragRoot, ESMergeGridSystem::DropArea(*grid));
}

void ESEquipmentSystem::ExcChange(ESEquipment& self, const EquipSlot& slot, ESEquipment& other) {
    Ref<ESItem>* mine = self.itemDict.Find(slot.equipmentType);
    Ref<ESItem>* theirs = other.itemDict.Find(slot.equipmentType);
    // Both references are copied out before anything is erased, since mine and theirs point into
    // the dictionaries. If only the other car has a widget of this kind, it moves here and the
    // other's entry stays erased.
    Ref<ESItem> leaving = mine == nullptr ? nullptr : *mine;
    Ref<ESItem> coming = theirs == nullptr ? nullptr : *theirs;
    self.itemDict.erase(slot.equipmentType);
    other.itemDict.erase(slot.equipmentType);
    SetItem(self, coming.get());
    SetItem(other, leaving.get());
}

void ESEquipmentSystem::OnFingerDown(ESEquipment& self, const TouchFingerDownEvent& finger) {
    Platform::Node* root = Root(self);
    if (root == nullptr) return;
    // The car's canvas is in the world: its event camera sees the widget.
    const auto* canvas = root->GetComponentInParent<Platform::Canvas>();
    const Platform::Camera* camera = canvas == nullptr ? nullptr : canvas->worldCamera.Get();
    Platform::Vec2 local;
    // Converted into the root's own coordinates. When the conversion fails, fingerPosition keeps
    // the value of the last touch that succeeded.
    if (Platform::RectUtility::ScreenPointToLocalPointInRectangle(*root, finger.screenPosition, camera, local)) self.fingerPosition = local;
}

} // namespace Quarvel
