#pragma once
#include "core/Ref.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "race/Race.h"

#include <cstdint>

namespace Platform {
class Node;
class Rigidbody;
class Spline;
class SplineProjector;
class TweenAnimation;
} // namespace Platform

namespace Quarvel {

// A gem of a gem row: collected by the player's car, it adds to the race's gems.
class GemRaceItem final : public Platform::Behaviour, public Platform::TriggerHandler {
    PLATFORM_COMPONENT(GemRaceItem, Platform::Behaviour)

public:
    Platform::SplineProjector* splineProjector = nullptr;

    void Awake() override;
    void Init(Platform::Spline* spline, int32_t value, float progress, float offset, Race* race);
    void SetPos();
    Race* GetRace() const;
    void PlayVFX();
    void OnTriggerEnter(Platform::Collider& other) override;
    float Progress() const { return progress_; }
    float Offset() const { return radius_; }
    int32_t Value() const { return value_; }

private:
    int32_t value_ = 0;
    float progress_ = 0;
    float radius_ = 0;
    Ref<Race> race_;
};

// Puts an item on the spline at `progress`, looking along it, `offset` to its right.
void PlaceOnSpline(Platform::Node& item, const Platform::Spline& spline, float progress, float offset);

} // namespace Quarvel
