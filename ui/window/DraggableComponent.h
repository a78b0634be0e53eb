#pragma once
// Binds a Draggable to an item widget: while dragged, the widget hangs under the drag root; at the
// end it goes back to its home grid cell.
#include "blocks/items/Item.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/window/Draggable.h"

namespace Quarvel {

class DraggableComponent final : public Entity, public IDestroy {
    KIV_ENTITY(DraggableComponent)

public:
    Platform::Handle<Platform::Node> templateTransform;
    Platform::Handle<Platform::RectTransform> RectTrans;
    Platform::Handle<Draggable> Drag;
    Platform::Handle<Platform::Node> DragRootTrans;
    Platform::Handle<Platform::Node> gridTrans;
    // The item its owner binds.
    WeakRef<Item> item;

    int beginListener = 0;
    int endListener = 0;
};

class DraggableComponentSystem {
public:
    static void Load(DraggableComponent& self, Platform::Node* templateTransform);
    static void SetTrans(DraggableComponent& self, Platform::Node* dragRoot, Platform::Node* grid);
    static void SetGrid(DraggableComponent& self, Platform::Node* grid);
    static void Reset(DraggableComponent& self);
    // The bound item is live and its widget is not being built.
    static bool CanDrag(const DraggableComponent& self);
    static void OnBeginDrag(DraggableComponent& self);
    static void OnEndDrag(DraggableComponent& self);

    class DraggableComponentDestroySystem final : public DestroySystem<DraggableComponent> {
    protected:
        void Destroy(DraggableComponent& self) override;
    };
};

} // namespace Quarvel
