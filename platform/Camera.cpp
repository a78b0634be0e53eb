/*
 * Converts points between world, screen and rectangle planes, and picks the active camera. Enabled
 * cameras add themselves to one shared list, which Active() searches. Point conversions go through
 * camera space, where z is the distance ahead, and scale around the screen's centre; viewport and
 * ray conversions build on them. RectUtility intersects those rays with a node's plane, then moves
 * the hit into the node's local space for containment tests.
 */
#include "platform/Camera.h"

#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

float Screen::Width() {
    Host* host = Host::Instance();
    return host ? host->ScreenSize().x : 1242.0f;
}

float Screen::Height() {
    Host* host = Host::Instance();
    return host ? host->ScreenSize().y : 2688.0f;
}

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    // Removal keeps the order of the rest, which settles ties of depth in Active().
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Active() {
    Camera* best = nullptr;
    for (Camera* c : EnabledCameras()) {
        if (c->GetNode().GetComponentInParent<Canvas>() != nullptr) continue;
        if (best == nullptr || c->depth > best->depth) best = c;
    }
    return best;
}

float Camera::FocalPixels() const {
    // Half the screen height over the tangent of half the angle: at height 2688 and 60 degrees,
    // 1344 / 0.577 is about 2328 pixels.
    return (Screen::Height() * 0.5f) / std::tan(fieldOfView * 0.5f * kDegToRad);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Node& node = GetNode();
    Vec3 v = node.Rotation().Inverse() * (world - node.Position());
    float w = Screen::Width(), h = Screen::Height();
    if (orthographic) {
        // Pixels per world unit: height 2688 and size 5 give 1344 / 5 = 268.8.
        float unit = (h * 0.5f) / orthographicSize;
        return {w * 0.5f + v.x * unit, h * 0.5f + v.y * unit, v.z};
    }
    // A point level with the camera has no projection; the screen's centre with z 0 is returned
    // instead of dividing by zero.
    if (std::fabs(v.z) < 1e-7f) return {w * 0.5f, h * 0.5f, 0};
    float f = FocalPixels();
    return {w * 0.5f + v.x / v.z * f, h * 0.5f + v.y / v.z * f, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Node& node = GetNode();
    float w = Screen::Width(), h = Screen::Height();
    Vec3 v;
    if (orthographic) {
        float unit = orthographicSize / (h * 0.5f);
        v = {(screen.x - w * 0.5f) * unit, (screen.y - h * 0.5f) * unit, screen.z};
    } else {
        float f = FocalPixels();
        // Undoes the perspective divide, so the given depth matters: at z 0 every pixel maps to
        // the camera's own position.
        v = {(screen.x - w * 0.5f) * screen.z / f, (screen.y - h * 0.5f) * screen.z / f, screen.z};
    }
    return node.Position() + node.Rotation() * v;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    return {s.x / Screen::Width(), s.y / Screen::Height(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint({viewport.x * Screen::Width(), viewport.y * Screen::Height(), viewport.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    if (orthographic) {
        Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {origin, GetNode().Forward().Normalized()};
    }
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Two depths under the same pixel lie on one view line, so their difference gives its
    // direction.
    Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

bool RectUtility::ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screen, const Camera* camera,
                                                     Vec3& world) {
    // Without a camera, world x and y are already pixels, so the ray runs straight along +Z from a
    // far negative z.
    Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, -100000.0f}, {0, 0, 1}};
    Vec3 normal = rect.Forward();
    float denom = Vec3::Dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-7f) return false;
    // t may be negative, so a plane behind the ray's origin still counts as hit.
    float t = Vec3::Dot(rect.Position() - ray.origin, normal) / denom;
    world = ray.GetPoint(t);
    return true;
}

bool RectUtility::ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screen, const Camera* camera,
                                                     Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    local = rect.InverseTransformPoint(world).xy();
    return true;
}

Vec2 RectUtility::WorldToScreenPoint(const Camera* camera, Vec3 world) {
    if (camera == nullptr) return world.xy();
    return camera->WorldToScreenPoint(world).xy();
}

bool RectUtility::RectangleContainsScreenPoint(const Node& rect, Vec2 screen, const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    Rect r = rect.Rect() ? rect.Rect()->GetRect() : Platform::Rect{};
    return r.Contains(local);
}

Vec2 RectUtility::CenterOnScreen(const Node& rect, const Camera* camera) {
    Vec2 center = rect.Rect() ? rect.Rect()->GetRect().center() : Vec2{};
    // The centre is local, so the node's transform has to be applied before projecting it.
    return WorldToScreenPoint(camera, rect.TransformPoint(center));
}

} // namespace Platform
