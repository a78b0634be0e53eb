/*
 * Forwards the static physics calls to the running host's world, and the layer-name calls to the
 * PhysicsLayers table. The spatial queries and the gravity setter check their vectors first, so a
 * NaN or infinite component is logged and dropped before the world sees it. World then looks up
 * the target, and its callers supply their own fallback when there is none.
 */
#include "platform/Physics.h"

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/PhysicsLayers.h"
#include "platform/PhysicsWorld.h"

#include <cmath>

namespace Platform {

namespace {
// `what` only prefixes the log line. The result is null without a host, so test it before use.
PhysicsWorld* World(const char* what) {
    Host* host = Host::Instance();
    if (host == nullptr) {
        Log(LogLevel::Error, std::string(what) + ": no host is running");
        return nullptr;
    }
    return &host->GetPhysicsWorld();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
} // namespace

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Get().LayerOf(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Get().LayerName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Sets one bit per layer: names on layers 0 and 8 give 1 | 256 = 257. The mask is unsigned so
    // that layer 31 can take the top bit, which makes the returned int negative.
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log(LogLevel::Error, "LayerMask: no layer is named '" + std::string(name) + "'");
        else
            mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* world = World("Physics.gravity");
    return world ? world->Gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(Vec3 gravity) {
    if (!Finite(gravity)) {
        Log(LogLevel::Error, "Physics.gravity: a non-finite gravity was refused");
        return;
    }
    if (PhysicsWorld* world = World("Physics.gravity")) world->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = World("Physics.IgnoreLayerCollision")) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = World("Physics.GetIgnoreLayerCollision");
    return world && world->IgnoresLayers(layerA, layerB);
}

int Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                        std::span<Collider*, kMaxOverlaps> results) {
    if (!Finite(center) || !Finite(halfExtents) || !Finite(orientation)) {
        Log(LogLevel::Error, "Physics.OverlapBox: a non-finite box was refused");
        // Nothing is written to results on this path, so read only as many entries as the returned
        // count.
        return 0;
    }
    PhysicsWorld* world = World("Physics.OverlapBox");
    return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, results) : 0;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, PhysicsHit& hit, float maxDistance, int layerMask) {
    // An infinite maxDistance passes, since only NaN is refused for it. On refusal hit keeps its
    // previous contents.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log(LogLevel::Error, "Physics.Raycast: a non-finite ray was refused");
        return false;
    }
    PhysicsWorld* world = World("Physics.Raycast");
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

} // namespace Platform
