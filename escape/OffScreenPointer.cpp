/*
 * Places a car's tip at the screen edge while the car is out of view. OnEnable finds the camera
 * and the player by tag, and LateUpdate projects both cars to the screen, then sets the tip's
 * position, visibility and scale. The ray from player to car gives only the tip's x; its y and
 * scale come from the distance along the road.
 */
#include "escape/OffScreenPointer.h"

#include "escape/BaseCar.h"
#include "escape/CityEscapeHelper.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "tables/Tables.h"

#include <cmath>
#include <limits>

namespace Quarvel {

namespace {

Platform::Node* FindTagged(const std::string& tag) {
    Platform::Host* host = Platform::Host::Instance();
    return host == nullptr ? nullptr : host->FindWithTag(tag);
}

} // namespace

// The lookups run once per enable. One that finds nothing leaves its handle empty, and LateUpdate
// then does nothing if the camera or the player is missing.
void OffScreenPointer::OnEnable() {
    baseCar = GetNode().GetComponent<BaseCar>();
    mainCanvasObj = FindTagged(canvas_tag_name);
    mainCameraObj = FindTagged(camera_tag_name);
    mainCamera = mainCameraObj ? mainCameraObj->GetComponent<Platform::Camera>() : nullptr;
    distCalTarget = FindTagged(distCalTargetTag);
    show = true;
}

int OffScreenPointer::showDistance() const { return ShowDistance(CityEscapeHelper::TbCityEscapeConfig().TipsShowDistance); }

bool OffScreenPointer::isRight() const { return distCalTarget && GetNode().Position().x >= distCalTarget->Position().x; }

// Half the tip's width as drawn: width 100 at scale 0.5 gives 25. The scale is the one already on
// the tip, since LateUpdate sets the new one last.
float OffScreenPointer::edgeOffset() const {
    const Platform::RectTransform* rect = escapeTip ? escapeTip->Rect() : nullptr;
    return rect == nullptr ? 0.0f : rect->GetRect().width * 0.5f * escapeTip->LocalScale().x;
}

// For a frame of 100 by 50 at the origin, p (50, 25) and d (1, 1), the right edge is met at y 75
// and rejected, so the top edge wins with (75, 50). If no edge is met, p itself is clamped into
// the frame.
Platform::Vec2 OffScreenPointer::RayToFrameEdge(Platform::Vec2 p, Platform::Vec2 d, Platform::Rect frame) {
    Platform::Vec2 hit = p;
    float t = std::numeric_limits<float>::infinity();
    if (std::fabs(d.x) > 0.000001f) {
        const float edge = d.x > 0 ? frame.xMax() : frame.xMin();
        const float tx = (edge - p.x) / d.x;
        const float y = p.y + d.y * tx;
        if (tx > 0 && y >= frame.yMin() && y <= frame.yMax()) {
            hit = {edge, y};
            t = tx;
        }
    }
    if (std::fabs(d.y) > 0.000001f) {
        const float edge = d.y > 0 ? frame.yMax() : frame.yMin();
        const float ty = (edge - p.y) / d.y;
        const float x = p.x + d.x * ty;
        if (ty > 0 && x >= frame.xMin() && x <= frame.xMax() && ty < t) hit = {x, edge};
    }
    return {Platform::ClampLowFirst(hit.x, frame.xMin(), frame.xMax()), Platform::ClampLowFirst(hit.y, frame.yMin(), frame.yMax())};
}

// With show distance 100 and range {0.2, 1}, distance 25 gives 0.75, distance 90 is raised from
// 0.1 to 0.2, and 101 gives 0.
float OffScreenPointer::TipScale(float distance, int showDistance, const std::vector<float>& scaleRange) {
    if (showDistance <= 0 || distance > static_cast<float>(showDistance) || scaleRange.size() < 2) return 0;
    const float shown = static_cast<float>(showDistance);
    return Platform::ClampLowFirst(scaleRange[1] * (shown - distance) / shown, scaleRange[0], scaleRange[1]);
}

// With low 100, high 500 and a quarter of the show distance, y is 200, or 400 in down mode. A show
// distance of 0 or less counts as fully far.
float OffScreenPointer::TipY(float distance, int showDistance, float low, float high, bool downMode) {
    const float t = showDistance > 0 ? Platform::Clamp01(distance / static_cast<float>(showDistance)) : 1.0f;
    const float y = downMode ? high - (high - low) * t : low + (high - low) * t;
    return Platform::ClampLowFirst(y, low, high);
}

void OffScreenPointer::LateUpdate() {
    if (ChasePaused() || !show || !distCalTarget || !mainCamera || !escapeTip) return;
    BaseCar* car = baseCar.Get();
    if (car != nullptr) distanceDownMode = !car->isRight;
    const Platform::Vec3 target = mainCamera->WorldToScreenPoint(distCalTarget->Position());
    const Platform::Vec3 own = mainCamera->WorldToScreenPoint(GetNode().Position());
    const float w = Platform::Screen::Width(), h = Platform::Screen::Height();
    if (own.z > 0 && own.x >= 0 && own.x <= w && own.y >= 0 && own.y <= h) {
        escapeTip->SetActive(false);
        return;
    }
    distance = std::fabs(GetNode().Position().x - distCalTarget->Position().x);
    Platform::Vec2 dir{own.x - target.x, own.y - target.y};
    // A point behind the camera projects mirrored, so the direction is turned round.
    if (own.z < 0) dir = {-dir.x, -dir.y};
    // Almost equal screen points give no usable direction; straight up stands in.
    if (dir.x * dir.x + dir.y * dir.y < 0.0001f) dir = {0, 1};
    const float e = edgeOffset();
    const Platform::Rect frame{e, e, w - 2 * e, h - 2 * e};
    const float top = distanceDownMode ? topPercent_DownMode : topPercent;
    const float bottom = distanceDownMode ? bottomPercent_DownMode : bottomPercent;
    const float low = frame.yMin() + bottom * frame.height;
    const float high = frame.yMax() - top * frame.height;
    const Platform::Vec2 edge = RayToFrameEdge({target.x, target.y}, dir, frame);
    const float y = TipY(distance, showDistance(), low, high, distanceDownMode);
    escapeTip->SetPosition({edge.x, y, 0});
    const float scale = TipScale(distance, showDistance(), CityEscapeHelper::TbCityEscapeConfig().TipsScaleRange);
    escapeTip->SetActive(scale > 0);
    if (scale > 0) escapeTip->SetLocalScale({scale, scale, scale});
}

} // namespace Quarvel
