/*
 * Enters colliders into the host's physics world when they are enabled, takes them out when
 * disabled, and passes shape edits on. The setters store a value and then call ShapeChanged, which
 * acts only on a collider already in the world. bounds() works from the node's current pose
 * instead and needs no world.
 */
#include "platform/Collider.h"

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

void Collider::OnEnable() {
    if (Host* host = Host::Instance()) host->GetPhysicsWorld().Add(*this);
}

void Collider::OnDisable() {
    if (Host* host = Host::Instance()) host->GetPhysicsWorld().Remove(*this);
}

void Collider::ShapeChanged() {
    if (!inWorld_) return;
    if (Host* host = Host::Instance()) host->GetPhysicsWorld().ShapeChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    // A NaN or infinity would spread into bounds(), so the old centre stays in place.
    if (!Finite(center)) {
        Log(LogLevel::Error, "Collider.center: a non-finite centre was refused (" + GetNode().Path() + ")");
        return;
    }
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* rb = GetComponent<Rigidbody>();
    return rb && rb->IsAlive() && rb->IsActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider::bounds() const {
    const Node& node = GetNode();
    Vec3 scale = node.LossyScale();
    Quat rotation = node.Rotation();
    Vec3 center = node.Position() + rotation * Vec3::Scale(center_, scale);
    // A mirrored node has a negative scale, and extents must not turn negative with it.
    Vec3 half = Vec3::Scale(HalfExtents(), Abs(scale));
    if (GetShape() == Shape::Sphere) {
        // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, -3, 2) gives 1.5.
        float r = HalfExtents().x * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return {center, {r, r, r}};
    }
    // The box's corners projected onto the world axes.
    Vec3 ax = rotation * Vec3{half.x, 0, 0}, ay = rotation * Vec3{0, half.y, 0}, az = rotation * Vec3{0, 0, half.z};
    // Adding magnitudes gives the farthest reach along each axis: a unit cube turned 45 degrees
    // about z reaches about 0.354 + 0.354 = 0.707 in x and y, and 0.5 in z.
    Vec3 extents = Abs(ax) + Abs(ay) + Abs(az);
    return {center, extents};
}

void BoxCollider::SetSize(Vec3 size) {
    if (!Finite(size)) {
        Log(LogLevel::Error, "BoxCollider.size: a non-finite size was refused (" + GetNode().Path() + ")");
        return;
    }
    size_ = Abs(size);
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log(LogLevel::Error, "SphereCollider.radius: a non-finite radius was refused (" + GetNode().Path() + ")");
        return;
    }
    radius_ = std::fabs(radius);
    ShapeChanged();
}

} // namespace Platform
