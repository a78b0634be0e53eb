/*
 * Holds a body's requested motion for the physics world, a friend class that can reach the private
 * fields. Enabling and disabling register the body with the host's world and take it out again.
 * The setters check for non-finite input before storing anything, so a false return means the
 * earlier value still stands.
 */
#include "platform/Rigidbody.h"

#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PhysicsWorld.h"

#include <cmath>

namespace Platform {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

bool Refuse(const Rigidbody& rb, const char* what) {
    Log(LogLevel::Error, std::string("Rigidbody.") + what + ": a non-finite value was refused (" + rb.GetNode().Path() + ")");
    return false;
}
} // namespace

void Rigidbody::OnEnable() {
    if (Host* host = Host::Instance()) host->GetPhysicsWorld().Add(*this);
}

void Rigidbody::OnDisable() {
    if (Host* host = Host::Instance()) host->GetPhysicsWorld().Remove(*this);
}

bool Rigidbody::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) return Refuse(*this, "velocity");
    velocity_ = velocity;
    return true;
}

Vec3 Rigidbody::CenterOfMass() const {
    if (centerOfMass_) return *centerOfMass_;
    // Scaled but not rotated, since the result is in the node's rotated frame: a centre of (0, 1,
    // 0) under a scale of (2, 2, 2) gives (0, 2, 0). A centre set by hand is returned above
    // without scaling.
    for (Collider* c : GetNode().GetComponents<Collider>())
        if (c->IsAlive() && !c->IsTrigger()) return Vec3::Scale(c->Center(), GetNode().LossyScale());
    return {};
}

bool Rigidbody::SetCenterOfMass(Vec3 center) {
    if (!Finite(center)) return Refuse(*this, "centerOfMass");
    centerOfMass_ = center;
    if (inWorld_) Host::Get().GetPhysicsWorld().BodyChanged(*this);
    return true;
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMass_.reset();
    if (inWorld_) Host::Get().GetPhysicsWorld().BodyChanged(*this);
}

bool Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Finite(force)) return Refuse(*this, "AddForce");
    // Calls add up in two separate sums, and a mode other than Impulse counts as a force.
    if (mode == ForceMode::Impulse)
        impulse_ += force;
    else
        force_ += force;
    return true;
}

bool Rigidbody::MovePosition(Vec3 position) {
    if (!Finite(position)) return Refuse(*this, "MovePosition");
    movePosition_ = position;
    return true;
}

bool Rigidbody::MoveRotation(Quat rotation) {
    if (!Finite(rotation)) return Refuse(*this, "MoveRotation");
    moveRotation_ = rotation;
    return true;
}

Vec3 Rigidbody::Position() const { return inWorld_ ? position_ : GetNode().Position(); }

Quat Rigidbody::Rotation() const { return inWorld_ ? rotation_ : GetNode().Rotation(); }

} // namespace Platform

