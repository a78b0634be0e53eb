#pragma once
// The turning background of a world map: the root "环境转圈" turns about its up axis at a speed
// eased toward the car's, and each perspective part turns back by its own factor. Once started
// it never stops, hidden or not.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <vector>

namespace Quarvel {

class LoopMapView final : public Entity, public IUpdate {
    KIV_ENTITY(LoopMapView)

public:
    static constexpr const char* TurningRootName = "环境转圈";

    Platform::Handle<Platform::Node> templateTransform;
    std::vector<Platform::Handle<Platform::Node>> perspectiveTransList;
    std::vector<float> mulList;
    bool start = false;
    float preSpeed = 0;

    LoopMapView() {
        perspectiveTransList.reserve(5);
        mulList.reserve(5);
    }
};

class LoopMapViewSystem {
public:
    // Finds the turning root under `parent` and the parts the map row names.
    static void Load(LoopMapView& self, Platform::Node* parent);
    static void SetLoop(LoopMapView& self, bool flag) { self.start = flag; }
    // tap x (equip + 1) x the idle table's loop speed, in degrees a second.
    static float GetLoopSpeed(const LoopMapView& self);
    // One frame of dt seconds.
    static void Step(LoopMapView& self, float dt);

    class UIRestUpdateSystem final : public UpdateSystem<LoopMapView> {
    protected:
        void Update(LoopMapView& self) override;
    };
};

} // namespace Quarvel
