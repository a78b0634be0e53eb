#pragma once
// The engine behaviour on a dragged object. Only one drag runs at a time: a drag that begins
// while another runs, or on an item that cannot be dragged, is cancelled at its begin, so no
// drag, drop or end follows for it.
#include "core/WeakRef.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/PointerEvents.h"
#include "platform/RectTransform.h"
#include "platform/UIEvent.h"

namespace Quarvel {

class DraggableComponent;

class Draggable final : public Platform::Behaviour,
                        public Platform::BeginDragHandler,
                        public Platform::DragHandler,
                        public Platform::EndDragHandler {
public:
    Platform::Handle<Platform::RectTransform> RectTrans;
    Platform::Handle<Platform::Graphic> graphic;
    bool dragAble = true;
    Platform::UIEvent<> OnBeginDragAction;
    Platform::UIEvent<> OnEndDragAction;
    // The item widget's binding, whose item decides whether it can be dragged now.
    WeakRef<DraggableComponent> owner;

    void Awake() override;
    void OnDestroy() override;
    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;

    void SetRaycastTarget(bool on);

private:
    bool Accepts() const;
};

} // namespace Quarvel
