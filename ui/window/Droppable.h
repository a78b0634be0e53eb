#pragma once
// The engine behaviour on a drop target: delivers the drop of a dragged object to its listeners.
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/PointerEvents.h"
#include "platform/UIEvent.h"

namespace Quarvel {

class Draggable;

class Droppable final : public Platform::Behaviour, public Platform::DropHandler {
public:
    Platform::Handle<Platform::Node> Trans;
    Platform::UIEvent<Droppable*, Draggable*> OnDropAction;

    void Awake() override;
    void OnDestroy() override { OnDropAction.RemoveAllListeners(); }
    void OnDrop(Platform::PointerEventData& data) override;
};

} // namespace Quarvel
