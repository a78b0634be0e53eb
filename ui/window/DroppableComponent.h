/*
 * Keeps the handles of a drop-target widget, which Load fills from the widget's node and the
 * destroy system clears along with the drop listeners.
 */
#pragma once
// Binds a Droppable to a drop-target widget; the target object names its model entity.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/window/Droppable.h"

namespace Quarvel {

class DroppableComponent final : public Entity, public IDestroy {
    KIV_ENTITY(DroppableComponent)

public:
    Platform::Handle<Platform::Node> templateTransform;
    Platform::Handle<Platform::RectTransform> RectTrans;
    // The member has the same name as its type and hides it inside this class, hence the qualified
    // type name.
    Platform::Handle<Quarvel::Droppable> Droppable;
};

class DroppableComponentSystem {
public:
    static void Load(DroppableComponent& self, Platform::Node* templateTransform, Entity* data);

    class DroppableComponentDestroySystem final : public DestroySystem<DroppableComponent> {
    protected:
        void Destroy(DroppableComponent& self) override;
    };
};

} // namespace Quarvel
