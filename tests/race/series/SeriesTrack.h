/*
 * Builds a spline-race scene piece by piece without loading the game: a test fixture owns the host
 * and offers helpers for ground, gates, a manager and cars. The shipped data directory is in place
 * for the fixture's whole life, and the old one comes back afterwards. Manager and car nodes are
 * assembled while inactive and switched on once their parts are attached, so a test receives them
 * ready for use.
 */
#pragma once
// A small spline-race track built in code on a bare host: flat ground on the "Ground" layer,
// checkpoint gates, a manager, and cars with a body, a box collider, a controller and an AI.
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/ResourceFolder.h"
#include "platform/Rigidbody.h"
#include "race/series/CarEffects.h"
#include "race/series/RaceCarAI.h"
#include "race/series/RaceCarController.h"
#include "race/RaceManager.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SeriesTest {

using namespace Quarvel;
using Platform::Vec3;

// Points the process-wide data directory at the shipped data for its lifetime. The old path is
// saved before the change, so the destructor can put it back for later tests.
class ShippedLayers {
public:
    ShippedLayers() : previous_(Platform::ResourceFolder::DataDirectory()) {
        Platform::ResourceFolder::SetDataDirectory(TestSupport::SourceDir() + "/data");
    }
    ~ShippedLayers() { Platform::ResourceFolder::SetDataDirectory(previous_); }

private:
    std::string previous_;
};

// A race manager with its own cars (the base's map).
class TestRace final : public RaceManager {
public:
    std::vector<std::vector<BaseController*>> shown; // each final ranking shown
    // Records each ranking instead of displaying it, so a test can check both its order and how
    // often it was shown.
    void ShowFinalRanking(const std::vector<BaseController*>& rank) override { shown.push_back(rank); }
};

class TrackFixture : public ::testing::Test {
protected:
    // Must stay declared before the host. Members are built in order and destroyed in reverse, so
    // the data directory is set before the host exists and restored only after it is gone.
    ShippedLayers layers;
    Platform::LogCapture log;
    Platform::Host host;

    Platform::Node* Ground(Vec3 size = {400, 1, 400}, const std::string& tag = "Untagged") {
        Platform::Node* ground = host.CreateNode("Ground");
        ground->SetLayer(Platform::LayerMask::NameToLayer("Ground"));
        if (tag != "Untagged") ground->SetTag(tag);
        // A box one unit thick centred at -0.5 has its top at height 0; another thickness would
        // move the driving surface.
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<Platform::BoxCollider>()->SetSize(size);
        return ground;
    }
    Platform::Node* Gate(const std::string& name, Vec3 at, const std::string& tag = "Checkpoint") {
        Platform::Node* gate = host.CreateNode(name);
        gate->SetTag(tag);
        gate->SetPosition(at);
        auto* box = gate->AddComponent<Platform::BoxCollider>();
        box->SetSize({20, 4, 1});
        // As a trigger the gate reports cars passing through without blocking them.
        box->SetIsTrigger(true);
        return gate;
    }
    TestRace* Manager(std::vector<Platform::Node*> checkpoints) {
        Platform::Node* node = host.CreateNode("SimpleRaceManager");
        // Kept inactive until checkpoints and start positions are filled in, so activation does
        // not meet an empty track.
        node->SetActive(false);
        auto* race = node->AddComponent<TestRace>();
        for (Platform::Node* c : checkpoints) race->Checkpoints.push_back(c);
        race->StartPositions = {{0, 0.5f, 0}, {5, 0.5f, 0}, {10, 0.5f, 0}};
        node->SetActive(true);
        return race;
    }
    RaceCarController* Car(const std::string& name, Vec3 at, bool withAi = true) {
        Platform::Node* node = host.CreateNode(name);
        node->SetActive(false);
        node->SetPosition(at);
        node->SetTag("PlayerCar");
        node->AddComponent<Platform::BoxCollider>()->SetSize({2, 1, 4});
        auto* body = node->AddComponent<Platform::Rigidbody>();
        // Without gravity the car keeps its height even when a test adds no ground.
        body->useGravity = false;
        auto* car = node->AddComponent<RaceCarController>();
        if (withAi) node->AddComponent<RaceCarAI>();
        node->SetActive(true);
        // Activation waits for the collider, body, controller and optional AI; InitController
        // follows, when all of them are attached.
        car->InitController();
        return car;
    }
};

} // namespace SeriesTest
