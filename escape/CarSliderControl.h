#pragma once
// The lane slider on the chase window's track: the handle's place along the track maps onto the
// lane range and becomes the player car's target z; sideways drags past a share of the travel
// lean the car. Drags arrive in the track's local space.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/PointerEvents.h"

namespace Quarvel {

class PlayerController;

class CarSliderControl final : public Platform::Behaviour,
                               public Platform::BeginDragHandler,
                               public Platform::DragHandler,
                               public Platform::EndDragHandler {
    PLATFORM_COMPONENT(CarSliderControl, Platform::Behaviour)

public:
    enum class HandleState { Left = 0, Base = 1, Right = 2 };

    float roadMinX = -7;
    float roadMaxX = -1;
    float offset = 30;
    Platform::Handle<PlayerController> player;
    Platform::Handle<Platform::Node> handle;
    Platform::Handle<Platform::Node> track;
    bool dragBound = false; // the player car's OnDrag takes the drag
    float halfTrackWidth = 0;
    float beginX = 0;
    HandleState currentState = HandleState::Base;
    bool playLeft = false;
    bool playRight = false;
    float handleMul = 0.1f;

    void Init(PlayerController* car);
    void Reset() { dragBound = false; }
    void OnDisable() override { Reset(); }
    void Update() override;

    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;

    // The same in the track's local x.
    void BeginDragAt(float localX);
    void DragAt(float localX);
    void EndDrag();
    // The lane z of a handle x: the lane middle on a track with no travel.
    float LaneOf(float x) const;

private:
    float LocalX(const Platform::PointerEventData& data) const;
    float Clamp(float x) const;
    void LeftHandling(float x);
    void RightHandling(float x);
    void EndLeans();
    bool narrowLogged_ = false;
};

} // namespace Quarvel
