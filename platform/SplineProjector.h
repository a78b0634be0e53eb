#pragma once
// Follows its node (the body it sits on) along a spline: the fraction of the spline's length of
// the point nearest the node, read each frame and each fixed step.
#include "platform/Component.h"

namespace Platform {

class Spline;

class SplineProjector final : public Behaviour {
    PLATFORM_COMPONENT(SplineProjector, Behaviour)
public:
    Spline* GetSpline() const { return spline_; }
    void SetSpline(Spline* spline);
    // The last projection; 0 without a spline.
    double ResultPercent() const { return result_; }
    void Project();

    void Update() override { Project(); }
    void FixedUpdate() override { Project(); }

private:
    Spline* spline_ = nullptr;
    double result_ = 0;
};

} // namespace Platform
