/*
 * Takes an item widget from the object pool to the screen and back, and moves the driven car's
 * animation along with the drag of an engine part. NewItem fetches the object and adds the view
 * and the drag binding that Load, Refresh and SetGrid build on; Destroy gives the object back.
 * Coroutines that touch the widget after a wait first compare its InstanceId or test it for
 * disposal, because it may have been destroyed meanwhile.
 */
#include "merge/view/ESItem.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/view/CarFeedback.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/Root.h"
#include "core/ScaleTimerComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/MergeHelper.h"
#include "merge/window/UIMerge.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/media/ParticleHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/VibrationViewComponent.h"

#include <cmath>
#include <string>

namespace Quarvel {

namespace {

// Null when there is no player unit, no garage spot component or no car on the spot. IconKey then
// keeps the part's own icon, and the drag handlers leave the animation alone.
const Unit* DrivenCar(const Entity& self) {
    Unit* player = UnitHelper::GetMyUnit(self);
    const auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    return spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots);
}

// Load and SetPlayAnim call this so that the body does not keep the angle at which an animation
// stopped.
void ResetRotation(Platform::UIAnimator* animator) {
    if (animator != nullptr) animator->GetNode().SetLocalRotation(Platform::Quat{});
}

KivTask<> WaitMs(Ref<ScaleTimerComponent> clock, int64_t ms) { co_await ScaleTimerComponentSystem::WaitAsync(std::move(clock), ms); }

// Null without a TimeScaleComponent: CheckCanMerge then gives up, while PlayMergeAnim goes on
// without that wait.
Ref<ScaleTimerComponent> Clock(bool scaled) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr) return nullptr;
    return scaled ? time->ScaleTimerComponent : time->UnscaleTimerComponent;
}

// The engine part a drag event names, or null.
const ESItem* EnginePart(const Ref<Entity>& data) {
    // The event carries a plain Entity, so the cast turns away whatever is not an item widget. A
    // disposed widget or part, or a part without an equipment row, yields null as well.
    const auto* widget = dynamic_cast<const ESItem*>(data.get());
    const Item* item = widget == nullptr || widget->IsDisposed() ? nullptr : widget->data.get();
    const DocEquipment* row = item == nullptr || item->IsDisposed() ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    return row != nullptr && row->Type == EquipmentType::Engine ? widget : nullptr;
}

// Returns a view only together with its animation row, so a caller that gets a non-null view may
// read anim without a test.
UnitView* CarView(const Entity& anyEntity, const DocAnim*& anim) {
    const Unit* car = DrivenCar(anyEntity);
    UnitView* view = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    anim = car == nullptr ? nullptr : UnitHelper::GetUniAnim(car, nullptr, true);
    return anim == nullptr ? nullptr : view;
}

} // namespace

void ESItemSystem::ESItemAwakeSystem::Awake(ESItem& self, Item* item) {
    self.data = item == nullptr ? nullptr : Ref<Item>(*item);
    self.esGridId = 0;
    self.iconPath.clear();
}

void ESItemSystem::ESItemDestroySystem::Destroy(ESItem& self) {
    Platform::Node* object = self.sceneObject.Get();
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    auto* pool = scene == nullptr ? nullptr : scene->GetComponent<SceneObjectPoolContainer>();
    if (object != nullptr) {
        // The object outlives this widget in the pool, so the cell id that SetGrid stored on it is
        // cleared before it goes back.
        if (auto* id = object->GetComponent<SceneObjectEntityIdComponent>()) id->Clear();
        // A pool going down with its scene has let go of its stacks: the object goes with it.
        if (pool != nullptr && !pool->IsDisposed() && pool->pools.contains(ESItemSystem::PoolKey))
            SceneObjectPoolContainerSystem::Recycle(*pool, object);
        else if (Platform::Host* host = Platform::Host::Instance())
            host->Destroy(object);
    }
    self.data = nullptr;
    self.iconPath.clear();
    self.esGridId = 0;
    self.sceneObject.Reset();
    // The button belongs to the pooled object too: listeners left on it would fire for the next
    // widget that uses the object.
    if (Platform::Button* button = self.button.Get()) button->onClick.RemoveAllListeners();
    self.button.Reset();
    if (Platform::UIAnimator* animator = self.animator.Get()) animator->SetEnabled(false);
    self.animator.Reset();
}

// An empty key means the part has no table row; Load then skips the sprites.
std::string ESItemSystem::IconKey(const ESItem& self) {
    const Item* item = self.data.get();
    const DocItem* row = item == nullptr ? nullptr : ItemHelper::GetItemDoc(item->configId);
    if (row == nullptr) return {};
    const Unit* car = DrivenCar(self);
    // The skin icon is looked up by the part's icon and the car's name together, so the same part
    // can look different in another car.
    const std::string* skin = car == nullptr ? nullptr : ItemHelper::GetItemStoreIcon(row->Icon, car->DocData().Name);
    return skin != nullptr ? *skin : row->Icon;
}

// Needs the view that NewItem adds and returns early without it or without a live part. The drag
// and button state is set before the first wait, the level text and the animator after the
// sprites.
KivTask<> ESItemSystem::Load(Ref<ESItem> self, Entity*) {
    const Item* item = self->data.get();
    ESItemViewComponent* view = View(*self);
    if (item == nullptr || item->IsDisposed() || view == nullptr) co_return;
    const DocItem* row = ItemHelper::GetItemDoc(item->configId);
    Platform::Node* object = self->sceneObject.Get();
    // Equipment is moved by dragging, so its drag handler is switched on and its button stops
    // reacting.
    if (row != nullptr && row->Type == ItemType::Equipment) {
        if (Draggable* drag = object == nullptr ? nullptr : object->GetComponent<Draggable>()) drag->SetEnabled(true);
        if (Platform::Button* button = view->E_ItemButton()) button->interactable = false;
    }
    self->button = view->E_ItemButton();
    self->iconPath = IconKey(*self);
    // Taken before the first wait: a different id afterwards means the widget was destroyed or
    // reused, and the sprite must not be written to it.
    const int64_t instanceId = self->InstanceId();
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    if (scene != nullptr && !self->iconPath.empty()) {
        Ref<EntityScene> sceneRef(*scene);
        // The same key fills three images: copy 0 the icon, copies 1 and 2 the two merge images,
        // so the merge animation shows the part itself.
        for (int copy = 0; copy < 3; ++copy) {
            KivTask<Platform::Sprite*> load = AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(sceneRef, self->Id, self->iconPath, false);
            Platform::Sprite* sprite = co_await std::move(load);
            if (self->InstanceId() != instanceId) co_return;
            Platform::Image* image = copy == 0 ? view->E_ItemImage() : copy == 1 ? view->E_MergeItem_1Image() : view->E_MergeItem_2Image();
            if (image != nullptr) image->sprite = sprite;
        }
    }
    // PlayMergeAnim hides the icon node and does not show it again, so a load has to switch it
    // back on.
    if (Platform::Image* icon = view->E_ItemImage()) {
        icon->color = Platform::Color::White();
        icon->GetNode().SetActive(true);
    }
    Refresh(*self);
    if (object != nullptr) object->SetLocalScale({1, 1, 1});
    Platform::RectTransform* body = view->EG_BaseItem();
    // This animator sits on the body node and serves SetPlayAnim. PlayMergeAnim uses the one on
    // the widget's root object instead.
    self->animator = body == nullptr ? nullptr : body->GetNode().GetComponent<Platform::UIAnimator>();
    ResetRotation(self->animator.Get());
}

void ESItemSystem::SetActive(ESItem& self, bool active) {
    if (Platform::Node* object = self.sceneObject.Get()) object->SetActive(active);
    // Hiding a part can change the possible merges as much as showing one, so both ask for the
    // check. It runs detached.
    CheckCanMerge().Coroutine();
}

KivTask<> ESItemSystem::CheckCanMerge() {
    Ref<ScaleTimerComponent> clock = Clock(false);
    if (!clock) co_return;
    // The due time is fixed before the wait: a call at 2000 passes 2500 on, even if the wait ends
    // a little later. The unscaled clock keeps the delay independent of the game's time scale.
    const int64_t due = ScaleTimerComponentSystem::GetNow(*clock) + HintDelayMs;
    co_await WaitMs(clock, HintDelayMs);
    // A clock disposed at shutdown ends the wait early: the tables may be gone by then.
    if (clock->IsDisposed()) co_return;
    MergeHelper::CheckCanMergeDue(due);
}

void ESItemSystem::Refresh(ESItem& self) {
    const Item* item = self.data.get();
    ESItemViewComponent* view = View(self);
    if (item == nullptr || view == nullptr) return;
    Platform::TextLabel* level = view->E_LevelTextLabel();
    // Hidden first and shown only for a part with a level, so no number of an earlier part stays
    // on a pooled object.
    if (level != nullptr) level->GetNode().SetActive(false);
    if (const auto* wrap = item->GetComponent<WrapLevelComponent>(); wrap != nullptr && level != nullptr) {
        level->GetNode().SetActive(true);
        level->SetText(std::to_string(wrap->level));
    }
    // A widget with a drag binding goes back to the origin of its parent, which undoes any offset
    // left by a drag.
    if (auto* drag = self.GetComponent<DraggableComponent>(); drag != nullptr && self.sceneObject)
        self.sceneObject->SetLocalPosition({0, 0, 0});
}

// The cell is recorded in three places that must agree: the id component on the object, esGridId
// and the drag binding. Moving a widget to another cell therefore goes through here.
void ESItemSystem::SetGrid(ESItem& self, const Entity* grid, int32_t configId, Platform::Node* slot) {
    Platform::Node* object = self.sceneObject.Get();
    if (object != nullptr) {
        auto* id = object->GetComponent<SceneObjectEntityIdComponent>();
        if (id == nullptr) id = object->AddComponent<SceneObjectEntityIdComponent>();
        id->Set(grid);
    }
    self.esGridId = configId;
    if (auto* drag = self.GetComponent<DraggableComponent>()) DraggableComponentSystem::SetGrid(*drag, slot);
}

// Hides the icon, moves the object under the drag root, runs the clip, then plays the light effect
// and the sound and puts the object back. Each wait is followed by a test that the widget is still
// the same.
KivTask<> ESItemSystem::PlayMergeAnim(Ref<ESItem> self) {
    ESItemViewComponent* view = View(*self);
    Platform::Node* object = self->sceneObject.Get();
    if (view == nullptr || object == nullptr) co_return;
    const int64_t instanceId = self->InstanceId();
    if (Platform::Image* icon = view->E_ItemImage()) icon->GetNode().SetActive(false);
    // Held as a handle because the parent may be destroyed during the waits; the object then stays
    // under the drag root.
    Platform::Handle<Platform::Node> parent(object->Parent());
    UIMerge* window = UIMergeSystem::Find(*self);
    UIMergeViewComponent* windowView = window == nullptr ? nullptr : window->View();
    Platform::RectTransform* dragRoot = windowView == nullptr ? nullptr : windowView->EG_DragRoot();
    if (dragRoot != nullptr) object->SetParent(&dragRoot->GetNode(), true);
    auto* animation = object->GetComponent<Platform::UIAnimator>();
    float clip = 0;
    if (animation != nullptr) {
        animation->SetTrigger(MergeTrigger);
        clip = animation->ClipLength(0);
    }
    // A clip of 0.8 seconds gives 800 ms, so the first wait lasts 850 ms on the scaled clock.
    // Without an animator the clip counts as 0 and only the 50 ms tail remains.
    const auto clipMs = static_cast<int64_t>(std::lround(clip * 1000));
    if (Ref<ScaleTimerComponent> scaled = Clock(true)) co_await WaitMs(scaled, clipMs + MergeTailMs);
    // After a change of id the object may be back in the pool or in use by another widget, so its
    // parent and scale are left alone too.
    if (self->InstanceId() != instanceId || !self->sceneObject) co_return;
    // The effects play from the client scene, also for a widget that came over from the car.
    if (EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self))
        ParticleHelper::PlayOnce(Ref<EntityScene>(*client), LightEffect, self->sceneObject.Get()).Coroutine();
    if (Ref<ScaleTimerComponent> unscaled = Clock(false)) co_await WaitMs(unscaled, MergeTailMs);
    if (self->InstanceId() != instanceId || !self->sceneObject) co_return;
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.MergingSound);
    CarFeedback::Vibrate();
    object = self->sceneObject.Get();
    if (parent) object->SetParent(parent.Get(), false);
    object->SetLocalScale({1, 1, 1});
}

// Has no effect before Load has found the animator.
void ESItemSystem::SetPlayAnim(ESItem& self, bool play) {
    Platform::UIAnimator* animator = self.animator.Get();
    if (animator == nullptr) return;
    animator->SetEnabled(play);
    if (!play) ResetRotation(animator);
}

KivTask<ESItem*> ESItemFactory::NewItem(Ref<ESItem> item, Platform::Node* parent, Platform::Node* dragRoot, bool draggable) {
    EntityScene* scene = EntitySceneHelper::DomainScene(*item);
    auto* pool = scene == nullptr ? nullptr : scene->GetComponent<SceneObjectPoolContainer>();
    if (pool == nullptr) throw std::logic_error("ESItemFactory.NewItem: no scene-object pool");
    // The raw pointer could dangle across the fetch, so a handle carries the drag root over the
    // wait and is read again when the binding needs it.
    Platform::Handle<Platform::Node> dragRootHandle(dragRoot);
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), ESItemSystem::PoolKey, parent, false);
    Platform::Node* object = co_await std::move(fetch);
    // The widget does not own the object yet, so its Destroy could not release it; the object is
    // recycled here instead.
    if (item->IsDisposed()) {
        SceneObjectPoolContainerSystem::Recycle(*pool, object);
        co_return nullptr;
    }
    item->sceneObject = object;
    item->AddComponent<ESItemViewComponent>(FromPool, object);
    // A pooled object may still have its Draggable from an earlier use, so one is added only when
    // it is missing.
    auto* drag = object->GetComponent<Draggable>();
    if (drag == nullptr) drag = object->AddComponent<Draggable>();
    drag->dragAble = draggable;
    auto* binding = item->AddComponent<DraggableComponent>(FromPool);
    binding->item = WeakRef<Item>(item->data.get());
    DraggableComponentSystem::Load(*binding, object);
    binding->DragRootTrans = dragRootHandle.Get();
    if (ESItemViewComponent* view = ESItemSystem::View(*item)) item->button = view->E_ItemButton();
    // Comes last, so the object is switched on with view and binding in place; it also starts the
    // merge hint check for the new part.
    ESItemSystem::SetActive(*item, true);
    co_return item.get();
}

KivTask<> MergeGridItemBeginDragEventPlayAnim::Run(EntityScene& scene, MergeGridItemBeginDragEvent a) {
    if (EnginePart(a.data) == nullptr) co_return;
    const DocAnim* anim = nullptr;
    UnitView* view = CarView(scene, anim);
    if (view == nullptr) co_return;
    Ref<UnitView> ref(*view);
    UnitViewSystem::SetMix(*view, anim->OpenAnim, 0.1f);
    // The length returned here times the next step: the open drift animation follows once the
    // opening one has run.
    const float seconds = UnitViewSystem::PlayAnim(*view, anim->OpenAnim, 1, false);
    co_await UnitViewSystem::WaitThenPlay(ref, seconds, anim->OpenDriftAnim);
}

// Applies the same engine test as the begin handler, so letting go of another kind of part leaves
// the car as it is.
KivTask<> MergeGridItemEndDragEventPlayAnim::Run(EntityScene& scene, MergeGridItemEndDragEvent a) {
    if (EnginePart(a.data) == nullptr) co_return;
    const DocAnim* anim = nullptr;
    if (UnitView* view = CarView(scene, anim)) UnitViewSystem::PlayAnim(*view, anim->WorldDriftAnim, 1, true);
    co_return;
}

} // namespace Quarvel
