#pragma once
#include "core/Entity.h"
#include "core/Systems.h"

namespace Quarvel {

// Subscribes its owner to the dynamic event bus for as long as it is attached.
class DynamicEventComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(DynamicEventComponent)
};

class DynamicEventComponentSystem {
public:
    class DynamicEventComponentAwakeSystem final : public AwakeSystem<DynamicEventComponent> {
    protected:
        void Awake(DynamicEventComponent& self) override;
    };

    // Also runs when the owner is disposed; at quit the bus is gone first and this does nothing.
    class DynamicEventComponentDestroySystem final : public DestroySystem<DynamicEventComponent> {
    protected:
        void Destroy(DynamicEventComponent& self) override;
    };
};

} // namespace Quarvel
