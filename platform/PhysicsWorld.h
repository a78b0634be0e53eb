#pragma once
// Internal: the host's physics world on Bullet (Physics.h describes what it does). Only
// PhysicsWorld.cpp sees Bullet.
#include "platform/Math.h"
#include "platform/Physics.h"

#include <memory>
#include <span>

namespace Platform {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- membership (the components call these as they are enabled and disabled)
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void ShapeChanged(Collider& collider);
    void BodyChanged(Rigidbody& body);
    // No callbacks from here on (the host is tearing its scenes down).
    void MuteCallbacks() { muted_ = true; }

    // ---- the fixed step, in the host's order
    void BeginStep();            // bodies whose node was moved take its pose
    void Simulate(float dt);     // pending moves, Bullet's step, poses back to the nodes
    void DispatchCallbacks();    // triggers, then collisions
    // Empties Bullet's state and the settings; the registered objects join the fresh world.
    void Reset();

    // ---- settings and queries
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity) { gravity_ = gravity; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IgnoresLayers(int a, int b) const;
    int OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int mask, std::span<Collider*, Physics::kMaxOverlaps> out);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, PhysicsHit& hit);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_ = kDefaultGravity;
    uint32_t ignore_[32]{};
    bool muted_ = false;
};

} // namespace Platform
