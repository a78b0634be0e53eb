#pragma once
// Puts the car's equipment widget on the car view's canvas.
#include "cars/view/ESEquipment.h"
#include "cars/EquipmentComponent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "tables/TableEnums.h"

namespace Quarvel {


class EquipmentComponentView final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(EquipmentComponentView)
    KIV_COMPONENT_OF(EquipmentComponent)

public:
    Platform::Handle<Platform::Node> templateTransform;
    Platform::Handle<Platform::Node> canvasTrans;
    Ref<ESEquipment> esEquipment;
};

class EquipmentComponentViewSystem {
public:
    static constexpr const char* CanvasPath = "3DCanvas";
    static constexpr const char* EquipmentKey = "ES_Equipment";

    static KivTask<> Load(Ref<EquipmentComponentView> self, Platform::Node* templateTransform);
    static KivTask<> NewEquipment(Ref<EquipmentComponentView> self);
    static void SetActive(EquipmentComponentView& self, bool flag, EquipmentType type);
    // The widget of the car's equipment view, or null.
    static ESEquipment* GetWidget(const Unit* car);

    // The widget's object lives under the template and goes with it.
    class EquipmentComponentViewDestroySystem final : public DestroySystem<EquipmentComponentView> {
    protected:
        void Destroy(EquipmentComponentView& self) override;
    };
};

} // namespace Quarvel
