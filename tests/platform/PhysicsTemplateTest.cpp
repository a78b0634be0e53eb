// Tags, layers and the physics components as templates set them, and the names they may use.
#include "PhysicsTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/Log.h"
#include "platform/PhysicsLayers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
using namespace physicstest;
namespace fs = std::filesystem;

namespace {

// Adds to the shared fixture a scratch folder that the host reads its assets from. A test hands
// Load a template's text and gets the parsed Template or null, with the reasons in LastErrors and
// the log. Names in the text are checked against the shipped list, because the base class sets up
// its layers member before the host.
class PhysicsTemplateTest : public PhysicsTest {
protected:
    // The folder "t" must exist before the first Load: an ofstream creates a file but not its
    // directory, and a failed open would go unnoticed here.
    void SetUp() override {
        fs::create_directories(fs::path(folder.Path()) / "t");
        host.Assets().SetRoot(folder.Path());
    }
    // Each call writes over the same t/T.ui. The unnamed stream is destroyed, and so flushed and
    // closed, at the end of its statement, so the whole text is on disk when the asset store reads
    // it.
    const Template* Load(const std::string& text) {
        std::ofstream(fs::path(folder.Path()) / "t/T.ui") << text;
        host.Assets().SetRoot(folder.Path()); // forget what was read before
        return host.Assets().Load<Template>("t/T");
    }
    TestSupport::TempFolder folder{"vorlane-physics"};
};

TEST_F(PhysicsTemplateTest, TemplatesSetTagsLayersBodiesAndColliders) {
    // The first text line describes Car; the two leading spaces of the second make Zone its child.
    // The layer name is quoted because it holds a space.
    const Template* t = Load(
        "Car tag=PlayerCar layer=Car Rigidbody(mass=1200 drag=0.5 useGravity=false isKinematic=true) "
        "BoxCollider(size=2,1,4 center=0,0.5,0)\n"
        "  Zone tag=SpeedBoost layer=\"Ignore Raycast\" SphereCollider(radius=3 isTrigger=true)\n");
    ASSERT_NE(t, nullptr) << (host.Assets().LastErrors().empty() ? "" : host.Assets().LastErrors()[0]);
    Node* car = host.Assets().Instantiate(*t);
    EXPECT_EQ(car->Tag(), "PlayerCar");
    EXPECT_EQ(car->Layer(), LayerMask::NameToLayer("Car"));
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 1200);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    auto* box = car->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), (Vec3{2, 1, 4}));
    EXPECT_EQ(box->Center(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(rb->CenterOfMass(), (Vec3{0, 0.5f, 0})) << "the collider's centre until set";
    Node* zone = car->Find("Zone");
    EXPECT_EQ(zone->Tag(), "SpeedBoost");
    EXPECT_EQ(zone->Layer(), 2);
    auto* sphere = zone->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), 3);
    EXPECT_TRUE(sphere->IsTrigger());
    // The copy took its place in the world: its box is found where the car stands.
    Collider* hits[10] = {};
    // No frame has run yet, so the colliders must be found straight after Instantiate. The box
    // spans x -1 to 1, y 0 to 1 and z -2 to 2, which holds the whole probe. Zone's sphere of
    // radius 3 covers the same spot, but its layer is not in the mask, which leaves one hit.
    EXPECT_EQ(Physics::OverlapBox({0, 0.5f, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), LayerMask::GetMask({"Car"}), hits), 1);
    EXPECT_EQ(hits[0], box);
    EXPECT_EQ(host.FindWithTag("SpeedBoost"), zone);
}

TEST_F(PhysicsTemplateTest, BadNamesAndSizesNameTheNodeAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first two error texts also pin the file and line: Car stands on the second line of the
    // text, hence ":2". Mass must be above 0, while size, radius and drag are refused for being
    // negative.
    const Case cases[] = {
        {"Root\n  Car tag=Racer\n", "t/T.ui:2: bad value 'Racer' for tag: node 'Car': unknown tag"},
        {"Root\n  Car layer=Air\n", "t/T.ui:2: bad value 'Air' for layer: node 'Car': unknown layer"},
        {"Root\n  Car BoxCollider(size=-2,1,1)\n", "bad value '-2,1,1' for BoxCollider.size: node 'Car': must not be negative"},
        {"Root\n  Ball SphereCollider(radius=-1)\n", "bad value '-1' for SphereCollider.radius: node 'Ball': must not be negative"},
        {"Root\n  Car Rigidbody(mass=0)\n", "bad value '0' for Rigidbody.mass: node 'Car': must be above 0"},
        {"Root\n  Car Rigidbody(drag=-0.1)\n", "bad value '-0.1' for Rigidbody.drag: node 'Car': must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // One bad value refuses the whole template, not just the node or the field that holds it.
        EXPECT_EQ(Load(c.text), nullptr);
        EXPECT_GE(log.Count(LogLevel::Error, c.error), 1) << (host.Assets().LastErrors().empty() ? "no error" : host.Assets().LastErrors()[0]);
    }
}

TEST_F(PhysicsTest, NodesRefuseUnknownTagsAndLayersAndCopiesKeepThem) {
    Node* car = host.CreateNode("Car");
    LogCapture log;
    EXPECT_FALSE(car->SetTag("Racer"));
    // Layers run from 0 to 31, so 32 and -1 are the nearest numbers outside on either side.
    EXPECT_FALSE(car->SetLayer(32));
    EXPECT_FALSE(car->SetLayer(-1));
    EXPECT_EQ(log.Count(LogLevel::Error, "/Car"), 3);
    // A refused tag or layer leaves the value the node had, here the one it was created with.
    EXPECT_EQ(car->Tag(), "Untagged");
    EXPECT_EQ(car->Layer(), 0);
    ASSERT_TRUE(car->SetTag("Player"));
    ASSERT_TRUE(car->SetLayer(9));
    Node* copy = host.Assets().Instantiate(*car);
    EXPECT_TRUE(copy->CompareTag("Player"));
    EXPECT_EQ(copy->Layer(), 9);
}

TEST_F(PhysicsTest, FindWithTagTakesTheFirstActiveNodeInHierarchyOrder) {
    Node* hidden = host.CreateNode("Hidden");
    hidden->SetTag("MainCamera");
    hidden->SetActive(false);
    Node* rig = host.CreateNode("Rig");
    Node* first = rig->AddChild("First");
    first->SetTag("MainCamera");
    // Later is a root and First a child of the root before it. The search goes down into Rig
    // before it looks at the next root; going level by level would give Later.
    host.CreateNode("Later")->SetTag("MainCamera");
    EXPECT_EQ(host.FindWithTag("MainCamera"), first);
    EXPECT_EQ(host.FindWithTag("Player"), nullptr);
}

TEST(PhysicsLayersTest, TheListNamesItsBadLines) {
    std::vector<std::string> errors;
    PhysicsLayers names = PhysicsLayers::Parse(
        "# a comment\nlayer 8 Ground\nlayer 40 Sky\nlayer 9 Ground\ntag Checkpoint\nwall 3\nlayer 10 Ignore Me\n", "ui/layers.txt",
        errors);
    EXPECT_EQ(names.LayerOf("Ground"), 8);
    EXPECT_EQ(names.LayerOf("Ignore Me"), 10);
    // Default and Untagged do not stand in the text: they are known without being listed.
    EXPECT_EQ(names.LayerOf("Default"), 0);
    // The refused line left no entry behind, and an unknown name gives -1.
    EXPECT_EQ(names.LayerOf("Sky"), -1);
    EXPECT_TRUE(names.HasTag("Checkpoint"));
    EXPECT_TRUE(names.HasTag("Untagged"));
    const std::vector<std::string> expected = {"ui/layers.txt:3: expected 'layer <0-31> <name>' or 'tag <name>'",
                                               "ui/layers.txt:4: the layer name 'Ground' is taken",
                                               "ui/layers.txt:6: expected 'layer <0-31> <name>' or 'tag <name>'"};
    EXPECT_EQ(errors, expected);
}

TEST_F(PhysicsTest, TheShippedListNamesWhatTheRacesUse) {
    for (const char* layer : {"Default", "Ground", "Actors", "Car"}) EXPECT_GE(LayerMask::NameToLayer(layer), 0) << layer;
    for (const char* tag : {"PlayerCar", "AICar", "Checkpoint", "SpeedBoost", "JumpBoost", "LoopZone", "OffRoad", "MainCamera",
                            "Player", "Canvas"})
        EXPECT_TRUE(PhysicsLayers::Get().HasTag(tag)) << tag;
    LogCapture log;
    // An unknown name adds no bit to the mask and logs one error, so the result is the bit of
    // Ground alone.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Clouds"}), 1 << LayerMask::NameToLayer("Ground"));
    EXPECT_EQ(log.Count(LogLevel::Error, "'Clouds'"), 1);
}

} // namespace
