#pragma once
// Physics: the settings and queries of the host's world of rigid bodies and colliders.
//
// Bodies and colliders join the world while they are enabled and active in a scene
// (Rigidbody.h, Collider.h); the host steps it at a fixed rate (Host.h gives the step's phases).
// A collider's layer and tag are its node's (Node::Layer, Node::Tag; names in data/ui/layers.txt).
//
// Callbacks go to the enabled, active behaviours of both nodes of a pair that implement
// TriggerHandler or CollisionHandler, at the end of each fixed step, pair by pair in the order of
// the colliders' registration (a collider registers when it first joins the world):
//   - triggers: a trigger collider and another collider overlap, at least one side has an enabled
//     Rigidbody, and their layers collide. Enter in the first step they overlap, Stay in every
//     later one, Exit in the first step they no longer do; Exit also at once when either side is
//     disabled, deactivated or destroyed. A kinematic body in a static trigger counts.
//   - collisions: OnCollisionEnter in the first step two solid colliders touch, with the contact
//     points and the relative velocity (the other body's velocity minus this one's, both as they
//     were before the step resolved the contact).
// A scene load empties the world of the unloaded scene's objects and starts it afresh (gravity
// and the layer matrix back to their defaults), so a second run in one process replays the first.
#include "platform/Math.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

class Collider;
class Rigidbody;
class Node;

enum class ForceMode {
    Force,   // newtons, applied over the next step
    Impulse, // a change of momentum at once: velocity += impulse / mass
};

struct PhysicsHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal; // from the other collider towards this one
    float separation = 0;
};

struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* collider = nullptr;   // the other side
    Rigidbody* rigidbody = nullptr; // the other side's body, or nullptr
    Vec3 relativeVelocity;
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;
    std::span<const ContactPoint> Contacts() const { return {contacts, static_cast<size_t>(contactCount)}; }
};

// Implemented by behaviours that want the trigger callbacks of their node's colliders.
class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

class CollisionHandler {
public:
    virtual ~CollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

struct LayerMask {
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

struct Physics {
    static constexpr int kAllLayers = -1;
    static constexpr int kMaxOverlaps = 10;

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity); // a non-finite value is refused
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The enabled colliders (triggers included) of the mask's layers overlapping the box, in
    // registration order, at most kMaxOverlaps; returns how many were written.
    static int OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                          std::span<Collider*, kMaxOverlaps> results);
    // The nearest enabled collider (triggers included) of the mask's layers along the ray.
    static bool Raycast(Vec3 origin, Vec3 direction, PhysicsHit& hit, float maxDistance,
                        int layerMask = kAllLayers);
};

} // namespace Platform
