/*
 * Turns a drag on the track into the player car's target lane, and long sideways moves into lean
 * animations. BeginDragAt measures the handle's travel and sets beginX, the point from which
 * sideways movement is judged; DragAt moves the handle, updates the direction state and sends the
 * lane to the car. EndDrag, and Update once the car reaches its target, set beginX to the handle's
 * place and end a running lean. Init has to come first, because it supplies the car, the lane
 * range and the lean threshold.
 */
#include "escape/CarSliderControl.h"

#include "core/LogPrinter.h"
#include "escape/CityEscapeHelper.h"
#include "escape/PlayerController.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "tables/Tables.h"

#include <cmath>

namespace Quarvel {

namespace {

float Width(const Platform::Handle<Platform::Node>& node) {
    const Platform::RectTransform* rect = node ? node->Rect() : nullptr;
    return rect == nullptr ? 0.0f : rect->GetRect().width;
}

void MoveHandle(const Platform::Handle<Platform::Node>& handle, float x) {
    if (handle) handle->SetLocalPosition({x, 0, 0});
}

} // namespace

void CarSliderControl::Init(PlayerController* car) {
    player = car;
    // Without a car the tables' configuration is used, and a UnitZRange of fewer than two entries
    // leaves the default lane range in place.
    const DocCityEscapeConfig& c = car != nullptr ? car->Config() : CityEscapeHelper::TbCityEscapeConfig();
    if (c.UnitZRange.size() >= 2) {
        roadMinX = c.UnitZRange[0];
        roadMaxX = c.UnitZRange[1];
    }
    handleMul = c.HandleMul;
    dragBound = car != nullptr;
    MoveHandle(handle, 0);
}

float CarSliderControl::Clamp(float x) const { return Platform::ClampLowFirst(x, -halfTrackWidth, halfTrackWidth); }

// Maps -halfTrackWidth..halfTrackWidth linearly onto roadMinX..roadMaxX. With a half width of 100
// and lanes -7 to -1, x = 50 gives p = 0.75 and lane -2.5. The early return also avoids dividing
// by zero.
float CarSliderControl::LaneOf(float x) const {
    if (!(halfTrackWidth > 0)) return roadMinX + 0.5f * (roadMaxX - roadMinX);
    const float p = Platform::Clamp01((x + halfTrackWidth) / (2 * halfTrackWidth));
    return roadMinX + p * (roadMaxX - roadMinX);
}

float CarSliderControl::LocalX(const Platform::PointerEventData& data) const {
    Platform::Vec2 local{};
    if (track) Platform::RectUtility::ScreenPointToLocalPointInRectangle(*track, data.position, data.pressEventCamera, local);
    return local.x;
}

void CarSliderControl::OnBeginDrag(Platform::PointerEventData& data) { BeginDragAt(LocalX(data)); }
void CarSliderControl::OnDrag(Platform::PointerEventData& data) { DragAt(LocalX(data)); }
void CarSliderControl::OnEndDrag(Platform::PointerEventData&) { EndDrag(); }

void CarSliderControl::BeginDragAt(float localX) {
    // The handle's centre can travel the track less the handle and a margin at both ends: a track
    // of 300, a handle of 40 and an offset of 30 give (300 - 40 - 60) / 2 = 100 either way.
    halfTrackWidth = (Width(track) - Width(handle) - 2 * offset) * 0.5f;
    if (!(halfTrackWidth > 0)) {
        halfTrackWidth = 0;
        if (!narrowLogged_)
            LogPrinter::Error("CarSliderControl: the track is no wider than the handle and its margins; the car keeps to the lane middle");
        narrowLogged_ = true;
    }
    if (PlayerController* car = player.Get()) car->RunTouchAction();
    currentState = HandleState::Base;
    // Must follow the measuring above, since Clamp depends on halfTrackWidth.
    beginX = Clamp(localX);
}

void CarSliderControl::DragAt(float localX) {
    const float x = Clamp(localX);
    MoveHandle(handle, x);
    PlayerController* car = player.Get();
    if (car == nullptr || !car->canMove) return;
    // From Base the first move merely picks a direction; a lean can start with the next drag call
    // at the earliest.
    if (currentState == HandleState::Right) RightHandling(x);
    else if (currentState == HandleState::Left) LeftHandling(x);
    else if (x < beginX) currentState = HandleState::Left;
    else if (x > beginX) currentState = HandleState::Right;
    if (car->canChangeLine && dragBound) car->OnDrag(LaneOf(x));
}

// DragAt has already checked the car, so it is used here without a test. With a half width of 100
// and handleMul 0.1 the lean starts beyond 20 units from beginX, as 20 * 0.5 / 100 = 0.1; playLeft
// keeps it from starting again on further drags.
void CarSliderControl::LeftHandling(float x) {
    PlayerController* car = player.Get();
    if (x > beginX) {
        currentState = HandleState::Right;
        if (playLeft) {
            playLeft = false;
            car->PlayLaneChangeReturnAnim();
        }
        // The move to the right is measured from where the handle crossed back, not from the old
        // starting point.
        beginX = x;
    } else if (x < beginX && halfTrackWidth > 0 && handleMul < std::fabs(beginX - x) * 0.5f / halfTrackWidth && !playLeft) {
        playLeft = true;
        car->PlayLaneChangeAnim(-1);
    }
}

// Mirror of LeftHandling, with direction 1 for the lean.
void CarSliderControl::RightHandling(float x) {
    PlayerController* car = player.Get();
    if (x < beginX) {
        currentState = HandleState::Left;
        if (playRight) {
            playRight = false;
            car->PlayLaneChangeReturnAnim();
        }
        beginX = x;
    } else if (x > beginX && halfTrackWidth > 0 && handleMul < std::fabs(beginX - x) * 0.5f / halfTrackWidth && !playRight) {
        playRight = true;
        car->PlayLaneChangeAnim(1);
    }
}

// The flags are cleared even when the car is gone, so no stale lean carries over into the next
// drag.
void CarSliderControl::EndLeans() {
    if (!playLeft && !playRight) return;
    playLeft = playRight = false;
    if (PlayerController* car = player.Get()) car->PlayLaneChangeReturnAnim();
}

void CarSliderControl::EndDrag() {
    beginX = handle ? handle->LocalPosition().x : 0;
    currentState = HandleState::Base;
    EndLeans();
}

void CarSliderControl::Update() {
    PlayerController* car = player.Get();
    if (car == nullptr || !car->IsReachTarget()) return;
    beginX = handle ? handle->LocalPosition().x : 0;
    currentState = HandleState::Base;
    EndLeans();
}

} // namespace Quarvel
