#pragma once
// What the physics tests share: a host whose layer names are the shipped ones, bodies, trigger
// zones, a behaviour that logs its callbacks, and a chase-like scene of seven probing cars.
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/ResourceFolder.h"
#include "platform/Rigidbody.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {

using namespace Platform;

// Sets the data folder to the source tree's, where ui/layers.txt names the layers and tags.
class ShippedLayers {
public:
    ShippedLayers() : previous_(ResourceFolder::DataDirectory()) { ResourceFolder::SetDataDirectory(TestSupport::SourceDir() + "/data"); }
    ~ShippedLayers() { ResourceFolder::SetDataDirectory(previous_); }

private:
    std::string previous_;
};

class PhysicsTest : public ::testing::Test {
protected:
    ShippedLayers layers;
    Host host;
};

inline Rigidbody* Body(Node* node, Vec3 size) {
    node->AddComponent<BoxCollider>()->SetSize(size);
    return node->AddComponent<Rigidbody>();
}

// Logs "enter X", "stay X", "exit X" (X the other node's name) and keeps every collision.
class EventLog : public Behaviour, public TriggerHandler, public CollisionHandler {
public:
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.GetNode().Name()); }
    void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.GetNode().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetNode().Name()); }
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
    std::string Joined() const {
        std::string out;
        for (const std::string& e : events) out += (out.empty() ? "" : "; ") + e;
        return out;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }
    std::vector<std::string> events;
    std::vector<Collision> collisions;
};

inline EventLog* Zone(Host& host, const std::string& name, Vec3 at, Vec3 size) {
    Node* node = host.CreateNode(name);
    node->SetPosition(at);
    auto* box = node->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return node->AddComponent<EventLog>();
}

// A chase in miniature: seven kinematic cars in three lanes at different speeds, each probing
// ahead, behind and to both sides every step, over a ground with two trigger zones.
struct ChaseScene {
    class Driver : public Behaviour, public TriggerHandler {
    public:
        void FixedUpdate() override {
            auto* rb = GetNode().GetComponent<Rigidbody>();
            Vec3 at = rb->Position();
            rb->MovePosition(at + Vec3{speed * 0.02f, 0, 0});
            const Vec3 offsets[4] = {{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}, {0, 0, -3}};
            Collider* hits[Physics::kMaxOverlaps] = {};
            for (const Vec3& o : offsets) {
                int n = Physics::OverlapBox(at + o, {1.5f, 0.5f, 1}, Quat::Identity(), mask, hits);
                for (int i = 0; i < n; ++i) *seen += hits[i]->NodePtr() != NodePtr();
                ++*probes;
            }
        }
        void OnTriggerEnter(Collider&) override { ++*zones; }
        float speed = 10;
        int mask = 0;
        int* probes = nullptr;
        int* seen = nullptr;
        int* zones = nullptr;
    };

    explicit ChaseScene(Host& host) {
        Node* ground = host.CreateNode("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Ground"));
        ground->SetPosition({200, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 12});
        for (float x : {30.0f, 60.0f}) {
            Node* zone = host.CreateNode("Zone");
            zone->SetPosition({x, 0, 0});
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({2, 4, 12});
            box->SetIsTrigger(true);
        }
        int carLayer = LayerMask::NameToLayer("Car");
        for (int i = 0; i < 7; ++i) {
            Node* car = host.CreateNode("Car" + std::to_string(i));
            car->SetLayer(carLayer);
            car->SetPosition({static_cast<float>(i) * 4, 0, static_cast<float>(i % 3 - 1) * 3});
            car->AddComponent<BoxCollider>()->SetSize({4, 1, 2});
            car->AddComponent<Rigidbody>()->isKinematic = true;
            auto* driver = car->AddComponent<Driver>();
            driver->speed = 20 + static_cast<float>((i * 7) % 5) * 3;
            driver->mask = 1 << carLayer;
            driver->probes = &probes;
            driver->seen = &probeHits;
            driver->zones = &zoneEntries;
        }
    }
    int probes = 0;
    int probeHits = 0;
    int zoneEntries = 0;
};

} // namespace physicstest
