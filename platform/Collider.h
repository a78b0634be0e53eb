#pragma once
// Colliders: the shapes of the physics world (Physics.h). A collider joins the world while it is
// enabled and active in a scene and takes its node's pose, layer and tag. Sizes are in the node's
// space and scale with it (read when the collider joins or its shape changes).
//
// A collider on a node with a Rigidbody moves with the body; the body's shape is the first solid
// (non-trigger) collider of its node to register. Further colliders of that node follow the body's
// pose without pushing anything.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>

namespace Platform {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents; // half the size
    Vec3 Size() const { return extents * 2; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
};

class Collider : public Behaviour {
    PLATFORM_COMPONENT(Collider, Behaviour)
public:
    enum class Shape { Box, Sphere };

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // The world box around the collider as placed now.
    Bounds bounds() const;
    // The enabled body of its node, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // Its place in the world's order: 0 until it first joins the world, then fixed.
    uint64_t RegistrationId() const { return registrationId_; }
    bool InWorld() const { return inWorld_; }

    virtual Shape GetShape() const = 0;
    // Half extents of the box around the unscaled shape.
    virtual Vec3 HalfExtents() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Rebuilds the collider in the world after a change of its shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{};
    uint64_t registrationId_ = 0;
    bool inWorld_ = false;
};

class BoxCollider final : public Collider {
    PLATFORM_COMPONENT(BoxCollider, Collider)
public:
    Vec3 Size() const { return size_; }
    // Negative sizes count as their magnitude; non-finite ones are refused (logged).
    void SetSize(Vec3 size);
    Shape GetShape() const override { return Shape::Box; }
    Vec3 HalfExtents() const override { return size_ * 0.5f; }

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
    PLATFORM_COMPONENT(SphereCollider, Collider)
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Shape GetShape() const override { return Shape::Sphere; }
    Vec3 HalfExtents() const override { return {radius_, radius_, radius_}; }

private:
    float radius_ = 0.5f;
};

} // namespace Platform
