#pragma once
// Places the player's one car view in the map now shown (the idle world or a workshop): made
// once, then moved under each map's car anchor.
#include "cars/GarageSpotComponent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <cstdint>

namespace Quarvel {

class GarageSpotComponentView final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(GarageSpotComponentView)
    KIV_COMPONENT_OF(GarageSpotComponent)

public:
    bool isLoad = false;
    Platform::Handle<Platform::Node> templateTransform; // the car anchor of the last map
    Ref<GarageSpotComponent> data;
};

class GarageSpotComponentViewSystem {
public:
    static constexpr const char* AnchorPath = "车辆位置";

    static KivTask<> Load(Ref<GarageSpotComponentView> self, Platform::Node* mapTemplate);
    static KivTask<> LoadUnit(Ref<GarageSpotComponentView> self);
    static void SetUnit(GarageSpotComponentView& self);
    static void SetOrderLayer(GarageSpotComponentView& self, int32_t layer);
    // Redraws the car's skin with the shown body and plays its idle animation once.
    static void RefreshUnit(GarageSpotComponentView& self);
    // The player's garage car view, or null.
    static GarageSpotComponentView* GetMy(const Entity& anyEntity);

    class GarageSpotComponentViewDestroySystem final : public DestroySystem<GarageSpotComponentView> {
    protected:
        void Destroy(GarageSpotComponentView& self) override;
    };

private:
    static Unit* Car(const GarageSpotComponentView& self);
};

} // namespace Quarvel
