#include "race/view/UnitRaceView.h"

#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitType.h"
#include "escape/view/UnitEscapeView.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

void SetShown(Platform::Node* object, bool flag) {
    if (object != nullptr && object->ActiveSelf() != flag) object->SetActive(flag);
}

std::out_of_range NoView(const Unit& unit, const char* kind) {
    return std::out_of_range(std::string("unitType: no ") + kind + " view for unit type " +
                             std::to_string(static_cast<int>(unit.unitType)));
}

// A car's view gets the skeletal view of its template, skinned from its equipment.
template <class V>
KivTask<> DressCar(Ref<Unit> unit, Ref<V> view, Platform::Node* root) {
    if (root == nullptr) co_return; // a row without a template: nothing to dress
    auto* skeleton = view->template GetComponent<SkeletonViewComponent>();
    if (skeleton == nullptr) skeleton = view->template AddComponent<SkeletonViewComponent>();
    Ref<SkeletonViewComponent> held(*skeleton);
    const int64_t viewId = view->InstanceId();
    KivTask<> loaded = SkeletonViewComponentSystem::Load(held, root);
    co_await std::move(loaded);
    if (view->InstanceId() != viewId || held->IsDisposed()) co_return;
    if (auto* equipment = unit->GetComponent<EquipmentComponent>())
        SkeletonViewHelper::ChangeSkin(*held, EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false));
}

} // namespace

KivTask<> UnitRaceViewHelper::CreateStageView(Ref<Unit> unit, Platform::Node* parent) {
    if (unit->GetComponent<UnitStageView>() != nullptr) co_return;
    Ref<UnitStageView> view(*unit->AddComponent<UnitStageView>());
    const int64_t viewId = view->InstanceId();
    KivTask<> loaded = UnitStageViewSystem::Load(view, parent);
    co_await std::move(loaded);
    if (view->InstanceId() != viewId) co_return;
    if (unit->unitType == UnitType::Player) co_return;
    if (unit->unitType != UnitType::Car) throw NoView(*unit, "stage");
    KivTask<> dressed = DressCar(unit, view, view->templateTransform);
    co_await std::move(dressed);
}

KivTask<> UnitRaceViewHelper::CreateView(Ref<Unit> unit, Platform::Node* parent) {
    if (unit->GetComponent<UnitRaceView>() != nullptr) co_return;
    Ref<UnitRaceView> view(*unit->AddComponent<UnitRaceView>());
    const int64_t viewId = view->InstanceId();
    KivTask<> loaded = RaceCarViewSystem::Load(view, parent);
    co_await std::move(loaded);
    if (view->InstanceId() != viewId) co_return;
    if (unit->unitType == UnitType::Player) co_return;
    if (unit->unitType != UnitType::Car) throw NoView(*unit, "race");
    KivTask<> dressed = DressCar(unit, view, view->templateTransform.Get());
    co_await std::move(dressed);
}

KivTask<> UnitRaceViewHelper::CreateEscapeView(Ref<Unit> unit, Platform::Node* parent) {
    if (unit->GetComponent<UnitEscapeView>() != nullptr) co_return;
    Ref<UnitEscapeView> view(*unit->AddComponent<UnitEscapeView>());
    const int64_t viewId = view->InstanceId();
    KivTask<> loaded = UnitEscapeViewSystem::Load(view, parent);
    co_await std::move(loaded);
    if (view->InstanceId() != viewId) co_return;
    switch (unit->unitType) {
    case UnitType::Player:
    case UnitType::Obstacle: co_return;
    case UnitType::Car: break;
    default: throw NoView(*unit, "chase");
    }
    KivTask<> dressed = DressCar(unit, view, view->templateTransform.Get());
    co_await std::move(dressed);
}

void UnitRaceViewHelper::SetUnitStageViewActive(Entity& unit, bool flag) {
    if (auto* view = unit.GetComponent<UnitStageView>()) UnitStageViewSystem::SetActive(*view, flag);
}

void UnitRaceViewHelper::SetUnitRaceViewActive(Entity& unit, bool flag) {
    if (auto* view = unit.GetComponent<UnitRaceView>()) RaceCarViewSystem::SetActive(*view, flag);
}

void UnitRaceViewHelper::SetUnitEscapeViewActive(Entity* unit, bool flag) {
    auto* view = unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>();
    if (view != nullptr) SetShown(view->templateTransform.Get(), flag);
}

} // namespace Quarvel
