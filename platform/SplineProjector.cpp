/*
 * Caches the node's projected fraction; SetSpline refreshes it at once, so no result of the former
 * spline lingers until the next update.
 */
#include "platform/SplineProjector.h"

#include "platform/Node.h"
#include "platform/Spline.h"

namespace Platform {

void SplineProjector::SetSpline(Spline* spline) {
    spline_ = spline;
    Project();
}

void SplineProjector::Project() {
    result_ = spline_ != nullptr && NodePtr() != nullptr ? spline_->Project(GetNode().Position()) : 0.0;
}

} // namespace Platform
