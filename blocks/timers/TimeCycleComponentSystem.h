#pragma once
// Life cycle of the root scene's TimeCycleComponent: it names itself the instance and, when
// new, adds its daily midnight cycle.
#include "core/Systems.h"
#include "core/TimeCycleComponent.h"

namespace Quarvel {

class TimeCycleComponentSystem {
public:
    class TimeCycleComponentAwakeSystem final : public AwakeSystem<TimeCycleComponent> {
    protected:
        void Awake(TimeCycleComponent& self) override;
    };
    class TimeCycleComponentDeserializeSystem final : public DeserializeSystem<TimeCycleComponent> {
    protected:
        void Deserialize(TimeCycleComponent& self) override { TimeCycleComponent::Instance = &self; }
    };
    class TimeCycleComponentDestroySystem final : public DestroySystem<TimeCycleComponent> {
    protected:
        void Destroy(TimeCycleComponent& self) override {
            if (TimeCycleComponent::Instance == &self) TimeCycleComponent::Instance = nullptr;
        }
    };
};

} // namespace Quarvel
