#pragma once
// A rigid body: its node moves with the physics world (Physics.h) while it is enabled and active
// in a scene. The body takes the shape of its node's first solid collider (Collider.h); without
// one it still moves, colliding with nothing.
//
// Within a fixed step (Host.h) the body's pose and velocity read as the step began; MovePosition
// and MoveRotation take effect when the step's behaviours have run (the last call wins): a
// kinematic body moves there (and pushes dynamic bodies on its way), a dynamic one is placed
// there. Moving the node's transform places the body at the next step. Each step a dynamic body
// first takes its impulses, then its drag (v *= max(0, 1 - drag * dt)), then gravity and forces.
// Non-finite moves, velocities and forces are refused and logged.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"

#include <cstdint>
#include <optional>

namespace Platform {

class Rigidbody final : public Behaviour {
    PLATFORM_COMPONENT(Rigidbody, Behaviour)
public:
    // Read at every step: a change takes effect at the next one.
    float mass = 1;    // above 0
    float drag = 0;    // 0 or more
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 Velocity() const { return velocity_; }
    bool SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const { return angularVelocity_; } // radians per second
    // The centre of mass relative to the node, in the node's rotated frame; the centre of the
    // body's collider until set.
    Vec3 CenterOfMass() const;
    bool SetCenterOfMass(Vec3 center);
    void ResetCenterOfMass();

    bool AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    bool MovePosition(Vec3 position);
    bool MoveRotation(Quat rotation);
    // The body's pose as of the last step (its node's when it is not in the world).
    Vec3 Position() const;
    Quat Rotation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    Vec3 position_{};
    Quat rotation_{};
    std::optional<Vec3> centerOfMass_;
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    Vec3 force_{};
    Vec3 impulse_{};
    bool inWorld_ = false;
    uint64_t registrationId_ = 0;
};

} // namespace Platform
