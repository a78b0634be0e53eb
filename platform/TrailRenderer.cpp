/*
 * Each late frame drops the points older than `time`, even while not emitting, then may lay a new
 * one.
 */
#include "platform/TrailRenderer.h"

#include "platform/Host.h"
#include "platform/Node.h"

#include <algorithm>

namespace Platform {

void TrailRenderer::LateUpdate() {
    Host* host = Host::Instance();
    const double now = host != nullptr ? host->Time() : 0;
    const double oldest = now - static_cast<double>(time);
    // Points are laid in time order, so the expired ones come first and one range erase removes
    // them.
    auto expired = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.born > oldest; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vec3 here = GetNode().Position();
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, now});
}

} // namespace Platform
