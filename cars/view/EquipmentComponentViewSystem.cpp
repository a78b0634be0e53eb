/*
 * Creates the equipment widget on the canvas found in the car's template and gives other code
 * access to it. Load finds the canvas, then NewEquipment instantiates the widget's object, wraps
 * it in an entity and fills it with the car's items. Creation is asynchronous, so the canvas and
 * the view are both checked again before the new object is used.
 */
#include "cars/view/EquipmentComponentView.h"

#include "cars/view/ESEquipment.h"
#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/window/UIFindHelper.h"

namespace Quarvel {

// A null template, or one without the canvas node, leaves canvasTrans empty, and NewEquipment then
// ends without creating anything.
KivTask<> EquipmentComponentViewSystem::Load(Ref<EquipmentComponentView> self, Platform::Node* templateTransform) {
    self->templateTransform = templateTransform;
    self->canvasTrans = templateTransform == nullptr ? nullptr : UIFindHelper::FindDeepChild(*templateTransform, CanvasPath);
    co_await NewEquipment(self);
}

KivTask<> EquipmentComponentViewSystem::NewEquipment(Ref<EquipmentComponentView> self) {
    Platform::Handle<Platform::Node> canvas = self->canvasTrans;
    auto* equipment = self->GetParent<EquipmentComponent>();
    if (!canvas || equipment == nullptr) co_return;
    Ref<EquipmentComponent> data(*equipment);
    // Remembered to recognise this view after the wait; a different id then means that the view
    // the load began for is gone.
    const int64_t viewId = self->InstanceId();
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "EquipmentComponentView.NewEquipment"));
    Platform::Node* instance = co_await AssetManagementHelper::InstantiateAsync(scene, EquipmentKey, canvas.Get(), false);
    if (!canvas) co_return; // the template went, and the instance with it
    if (self->InstanceId() != viewId) {
        // No widget has taken the instance yet, so it has to be released here or it would stay on
        // the canvas without an owner.
        AssetManagementHelper::ReleaseInstance(*scene, instance);
        co_return;
    }
    instance->SetPosition(canvas->Position());
    auto* widget = self->AddChild<ESEquipment>(data.get());
    // The view component must be attached before RegisterUIEvent and the filling below, which work
    // on the widget.
    widget->AddComponent<ESEquipmentViewComponent>(instance);
    self->esEquipment = Ref<ESEquipment>(*widget);
    Ref<ESEquipment> held(*widget);
    ESEquipmentSystem::RegisterUIEvent(*held);
    co_await ESEquipmentSystem::AddAllItemToEquipment(held);
    if (held->IsDisposed()) co_return;
    co_await ESEquipmentSystem::ShowWindowAsync(held, nullptr);
}

void EquipmentComponentViewSystem::SetActive(EquipmentComponentView& self, bool flag, EquipmentType type) {
    if (self.esEquipment) ESEquipmentSystem::SetActive(*self.esEquipment, flag, type);
}

// Walks from car to equipment to view to widget. A gap at any step, or a disposed widget, gives
// null, so callers need just one test.
ESEquipment* EquipmentComponentViewSystem::GetWidget(const Unit* car) {
    const auto* equipment = car == nullptr ? nullptr : car->GetComponent<EquipmentComponent>();
    const auto* view = equipment == nullptr ? nullptr : equipment->GetComponent<EquipmentComponentView>();
    ESEquipment* widget = view == nullptr ? nullptr : view->esEquipment.get();
    return widget == nullptr || widget->IsDisposed() ? nullptr : widget;
}

void EquipmentComponentViewSystem::EquipmentComponentViewDestroySystem::Destroy(EquipmentComponentView& self) {
    self.templateTransform.Reset();
    self.canvasTrans.Reset();
    self.esEquipment = nullptr;
}

} // namespace Quarvel
