#pragma once
// The game half of the touch bridge, on the root scene: fingers down, up and moved become the
// touch events with their screen positions.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Object.h"
#include "platform/PointerRouter.h"

namespace Quarvel {

class InputControl;

class InputViewComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(InputViewComponent)
public:
    Platform::Handle<InputControl> inputControl;
};

class InputViewComponentSystem {
public:
    static void TouchOnFingerDown(InputViewComponent& self, const Platform::Finger& finger);
    static void TouchOnFingerUp(InputViewComponent& self, const Platform::Finger& finger);
    static void TouchOnFingerMove(InputViewComponent& self, const Platform::Finger& finger);

    // Subscribes until quit; a notice after the component is gone is dropped.
    class InputViewComponentAwakeSystem final : public AwakeSystem<InputViewComponent> {
    protected:
        void Awake(InputViewComponent& self) override;
    };
};

} // namespace Quarvel
