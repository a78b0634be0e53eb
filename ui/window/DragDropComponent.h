#pragma once
// The single drag state of the client scene: one drag at a time; OnDrag is true while a part is
// dragged, and every assignment of it publishes DragDropArg.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Ref.h"
#include "core/Systems.h"

namespace Quarvel {

struct DragDropArg {
    Ref<EntityScene> clientScene;
    bool onDrag = false;
};

class DragDropComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(DragDropComponent)

public:
    inline static DragDropComponent* Instance = nullptr;

    bool CanDrag = false;
    bool OnDrag() const { return onDrag_; }

private:
    friend class DragDropComponentSystem;
    bool onDrag_ = false;
};

class DragDropComponentSystem {
public:
    // Publishes DragDropArg on the event bus for the client scene, changed or not.
    static void SetOnDrag(DragDropComponent& self, bool onDrag);
    // The master switch of the running drag state; false without one.
    static bool CanDrag();
    static bool OnDrag();
    static void SetOnDrag(bool onDrag);

    class DragDropComponentAwakeSystem final : public AwakeSystem<DragDropComponent> {
    protected:
        void Awake(DragDropComponent& self) override;
    };
    class DragDropComponentDestroySystem final : public DestroySystem<DragDropComponent> {
    protected:
        void Destroy(DragDropComponent& self) override;
    };
};

} // namespace Quarvel
