#pragma once
// Internal: the collider pairs of the physics world and the callbacks they raise (Physics.h gives
// the rules). PhysicsWorld.cpp finds the pairs each step; this turns them into callbacks.
#include "platform/Physics.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Collider;

// Two colliders, the one registered first as `first`; pairs sort by registration.
struct PhysicsPair {
    uint64_t a = 0, b = 0;
    Collider* first = nullptr;
    Collider* second = nullptr;
    static PhysicsPair Of(Collider* x, Collider* y);
    bool operator<(const PhysicsPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PhysicsPair& o) const { return a == o.a && b == o.b; }
    bool Has(const Collider* c) const { return first == c || second == c; }
};

struct TriggerEvent {
    enum Kind { Enter, Stay, Exit } kind;
    PhysicsPair pair;
};

struct CollisionEvent {
    PhysicsPair pair;
    Collision forFirst;
    Collision forSecond;
};

struct PhysicsEvents {
    // Enter for the pairs only in `now`, Stay for those in both, Exit for those only in
    // `before`, in pair order (both lists sorted).
    static void Diff(const std::vector<PhysicsPair>& before, const std::vector<PhysicsPair>& now,
                     std::vector<TriggerEvent>& out);
    // The trigger callbacks; an Enter or Stay is skipped once its pair has left `current` (a
    // callback before took a side out of the world, which sent its exit).
    static void Send(const std::vector<TriggerEvent>& events, const std::vector<PhysicsPair>& current);
    static void SendExit(const PhysicsPair& pair);
    // OnCollisionEnter of both sides, while both are in the world.
    static void Send(const std::vector<CollisionEvent>& events);
};

} // namespace Platform
