/*
 * Builds a unit's view in steps and later places, shows and lights it. CreateView adds a pooled
 * view and waits for its template; for a car, LoadCar then hangs the skeleton, animation,
 * equipment and canvas on that template. Position and scale go through UnitViewSystem, while
 * parenting and TransPosition work on the unit's scene object. PlayFire gets its anchor from
 * LoadFire and hides it again by timer. Code that uses a view after a wait first compares the
 * instance id taken before it, because the view may have been disposed or reused meanwhile.
 */
#include "cars/view/UnitViewHelper.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/view/UnitView.h"
#include "core/EntitySceneHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Canvas.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/WrapCanvas.h"

#include <stdexcept>

namespace Quarvel {

Platform::Node* UnitViewHelper::SceneObject(const Unit& unit) {
    const auto* sceneObject = unit.GetComponent<SceneObjectComponent>();
    return sceneObject == nullptr ? nullptr : sceneObject->Trans.Get();
}

KivTask<> UnitViewHelper::CreateView(Ref<Unit> unit, Platform::Node* parentTrans) {
    Ref<UnitView> view(*unit->AddComponent<UnitView>(FromPool));
    const int64_t viewId = view->InstanceId();
    co_await UnitViewSystem::Load(view, parentTrans);
    // A changed id means this view ended during the load, so nothing more may be attached to it.
    if (view->InstanceId() != viewId) co_return;
    switch (unit->unitType) {
    case UnitType::Player: co_return;
    case UnitType::Car: break;
    default: throw std::out_of_range("unitType: no view for unit type " + std::to_string(static_cast<int>(unit->unitType)));
    }
    co_await LoadCar(unit, view);
}

// Needs templateTransform to be set, so it runs only after UnitViewSystem::Load has finished. The
// root is held as a handle because it is used again after a wait.
KivTask<> UnitViewHelper::LoadCar(Ref<Unit> unit, Ref<UnitView> view) {
    Platform::Handle<Platform::Node> root = view->templateTransform;
    if (!root) co_return; // a row without a template: nothing to dress
    auto* skeleton = view->AddComponent<SkeletonViewComponent>();
    // AnimationComponent looks up its animators in the view's template while it awakes, so it
    // cannot be added before the template is there.
    view->AddComponent<AnimationComponent>();
    // Not awaited: the skin change and the equipment load below go on without waiting for the
    // skeleton load to finish.
    SkeletonViewComponentSystem::Load(Ref<SkeletonViewComponent>(*skeleton), root.Get()).Coroutine();
    auto* equipment = unit->GetComponent<EquipmentComponent>();
    if (equipment != nullptr) {
        SkeletonViewHelper::ChangeSkin(*skeleton, EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false));
        const int64_t viewId = view->InstanceId();
        auto* equipmentView = equipment->AddComponent<EquipmentComponentView>();
        co_await EquipmentComponentViewSystem::Load(Ref<EquipmentComponentView>(*equipmentView), root.Get());
        // Both checks are needed: the view may have been reused, or the root destroyed, while the
        // equipment loaded, and the canvas search below dereferences the root.
        if (view->InstanceId() != viewId || !root) co_return;
    }
    auto* canvas = UIFindHelper::FindDeepChild<Platform::Canvas>(*root, CanvasPath);
    if (canvas != nullptr) view->AddChild<WrapCanvas>(canvas);
}

// A unit without a view, or whose template is not loaded, is left alone; the flag is not
// remembered for a later load.
void UnitViewHelper::SetUnitViewActive(Unit& unit, bool flag) {
    auto* view = unit.GetComponent<UnitView>();
    Platform::Node* root = view == nullptr ? nullptr : view->templateTransform.Get();
    if (root != nullptr && root->ActiveSelf() != flag) root->SetActive(flag);
}

void UnitViewHelper::SetUnitViewPosition(Unit& unit, Platform::Vec3 targetPos) {
    if (auto* view = unit.GetComponent<UnitView>()) UnitViewSystem::SetTransPosition(*view, targetPos);
}

void UnitViewHelper::SetParentTrans(Unit& unit, Platform::Node* targetTransform) {
    if (Platform::Node* object = SceneObject(unit)) object->SetParent(targetTransform, true);
}

void UnitViewHelper::SetUnitViewScale(Unit& unit, Platform::Vec3 scale) {
    if (auto* view = unit.GetComponent<UnitView>()) UnitViewSystem::SetTransScale(*view, scale);
}

// Reads the object's local position as if it were local to the target and converts that to world
// space. With local (1, 0, 0) and an unrotated, unscaled target at (5, 0, 0) the result is (6, 0,
// 0). A missing object or target gives a default Vec3, which callers cannot tell from a real
// position.
Platform::Vec3 UnitViewHelper::TransPosition(Unit& unit, Platform::Node* targetTransform) {
    Platform::Node* object = SceneObject(unit);
    if (object == nullptr || targetTransform == nullptr) return {};
    return targetTransform->TransformPoint(object->LocalPosition());
}

// Settles anchor and controller key first, then loads the controller. The anchor comes back hidden
// if it is the default one; showing it is left to the caller. Null means there was no target or no
// anchor, or that the anchor was destroyed during the load.
KivTask<Platform::Node*> UnitViewHelper::LoadFire(Ref<Unit> unit, Platform::Node* targetTransform) {
    if (targetTransform == nullptr) co_return nullptr;
    Platform::Node* anchor = UIFindHelper::FindDeepChild(*targetTransform, FirePath);
    if (anchor != nullptr) anchor->SetActive(false);
    if (Platform::Node* second = UIFindHelper::FindDeepChild(*targetTransform, FirePath2)) second->SetActive(false);
    std::string key = DefaultFireKey;
    const auto* equipment = unit->GetComponent<EquipmentComponent>();
    const EquipSlot* slot = equipment == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*equipment, EquipmentType::Exhaust);
    // Any gap in the chain from equipment to slot, item and row ends in a null row, and the
    // default anchor and key stay in force.
    const Item* part = slot == nullptr ? nullptr : slot->GetItem();
    if (const DocItem* row = part == nullptr ? nullptr : ItemHelper::GetItemDoc(part->configId)) {
        // A part row without an anchor or a controller of its own keeps the default one.
        if (!row->Position.empty())
            if (Platform::Node* own = UIFindHelper::FindDeepChild(*targetTransform, row->Position)) anchor = own;
        // Position and Effect are independent: a row with only an Effect plays its own controller
        // at the default anchor.
        if (!row->Effect.empty()) key = row->Effect;
    }
    if (anchor == nullptr) co_return nullptr;
    // Handles carry the anchor and animator across the load; if a node is destroyed meanwhile, Get
    // gives null instead of a dangling pointer.
    Platform::Handle<Platform::Node> held(anchor);
    Platform::Handle<Platform::Animator> controller = UIFindHelper::FindDeepChild<Platform::Animator>(*anchor, FireControllerPath);
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*unit, "UnitViewHelper.LoadFire");
    auto* asset = co_await AssetManagementHelper::LoadAssetAsync<Platform::AnimatorController>(Ref<EntityScene>(scene), unit->Id, key, false);
    if (Platform::Animator* animator = controller.Get()) animator->runtimeAnimatorController = asset;
    co_return held.Get();
}

KivTask<Platform::Node*> UnitViewHelper::LoadFire(Ref<UnitView> unitView) {
    Unit* unit = unitView->GetParent<Unit>();
    if (unit == nullptr) co_return nullptr;
    co_return co_await LoadFire(Ref<Unit>(*unit), unitView->templateTransform.Get());
}

// Unlike PlayFire this sets no timer, so the fire stays on after the call. The search starts at
// the "Car" child, not at the root of the stage template.
KivTask<Platform::Node*> UnitViewHelper::LoadFire(Ref<UnitStageView> unitView) {
    Unit* unit = unitView->GetParent<Unit>();
    Platform::Node* root = unitView->templateTransform;
    Platform::Node* car = root == nullptr ? nullptr : UIFindHelper::FindDeepChild(*root, "Car");
    if (unit == nullptr || car == nullptr) co_return nullptr;
    Platform::Node* anchor = co_await LoadFire(Ref<Unit>(*unit), car);
    if (anchor != nullptr) anchor->SetActive(true);
    co_return anchor;
}

KivTask<> UnitViewHelper::PlayFire(Ref<UnitView> unitView) {
    const int64_t viewId = unitView->InstanceId();
    Platform::Handle<Platform::Node> anchor = co_await LoadFire(unitView);
    // Hidden or replaced views stop here, before the fire is switched on.
    if (!anchor || unitView->InstanceId() != viewId) co_return;
    anchor->SetActive(true);
    // The newest flash owns the hiding. If flash 1 starts at 0 ms and flash 2 at 300 ms, the first
    // wakes at 500, finds serial 2 instead of 1 and leaves; the second hides the fire at 800.
    const int64_t serial = ++unitView->fireSerial;
    // Its own clock, not the animation token: a part change during the flash must not leave the
    // fire burning.
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // Without an unscaled timer there is no wait, and the fire is hidden again right away.
    if (timeScale != nullptr && timeScale->UnscaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, FireMilliseconds);
    // The serial alone is not enough: it restarts at 0 when a view is destroyed, so a reused view
    // can reach the same number. The instance id tells the two apart.
    if (unitView->InstanceId() != viewId || unitView->fireSerial != serial) co_return;
    if (Platform::Node* node = anchor.Get()) node->SetActive(false);
}

} // namespace Quarvel
