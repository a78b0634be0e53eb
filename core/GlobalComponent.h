#pragma once
#include "core/Entity.h"
#include "core/Systems.h"

namespace Platform {
class PointerRouter;
class Node;
} // namespace Platform

namespace Quarvel {

class Global;

// Makes the entry object reachable from the entity tree; the first component of the root scene.
class GlobalComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(GlobalComponent)
public:
    static GlobalComponent* Instance() { return instance_; }

    Quarvel::Global* Global() const { return global_; }
    Platform::Node* Trans() const { return trans_; }
    Platform::PointerRouter* PointerRouter() const { return pointerRouter_; }

private:
    friend class GlobalComponentAwakeSystem;
    friend class GlobalComponentDestroySystem;
    inline static GlobalComponent* instance_ = nullptr;
    Quarvel::Global* global_ = nullptr;
    Platform::Node* trans_ = nullptr;
    Platform::PointerRouter* pointerRouter_ = nullptr;
};

class GlobalComponentAwakeSystem final : public AwakeSystem<GlobalComponent> {
protected:
    void Awake(GlobalComponent& self) override;
};

// Clears the static instance so that nothing reads a disposed component after a restart.
class GlobalComponentDestroySystem final : public DestroySystem<GlobalComponent> {
protected:
    void Destroy(GlobalComponent& self) override;
};

} // namespace Quarvel
