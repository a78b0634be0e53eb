// The debug console's five-finger gesture, and the entity-id binding of engine objects.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/InGameConsoleCustom.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/Console.h"
#include "platform/PointerRouter.h"
#include "platform/Host.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

using namespace Quarvel;

// The component's flag and the console's own window state are checked together, so a toggle that
// reached only one of them would fail.
TEST(StartupConsoleTest, FiveFingersToggleTheLogWindow) {
    Platform::Host host;
    Platform::Console console;
    auto* gesture = host.CreateNode("Console")->AddComponent<InGameConsoleCustom>();
    Platform::PointerRouter& touch = host.Pointers();
    // Finger n lands at x = 100 * n, so finger 4 goes down at (400, 100), the point where it is
    // lifted later.
    auto down = [&](int finger) { touch.FingerDown(finger, {100.0f * finger, 100}); };

    for (int finger = 0; finger < 4; ++finger) down(finger);
    EXPECT_TRUE(gesture->_windowActive) << "four fingers do nothing";
    EXPECT_TRUE(console.LogWindowVisible());

    down(4);
    EXPECT_FALSE(gesture->_windowActive);
    EXPECT_FALSE(console.LogWindowVisible());
    EXPECT_FALSE(console.PopupEnabled());

    // Lifting one and putting it back is five again.
    touch.FingerUp(4, {400, 100});
    // Fingers 0 to 3 are still held, so this single touch raises the count from four to five and
    // flips the state back.
    down(4);
    EXPECT_TRUE(gesture->_windowActive);
    EXPECT_TRUE(console.LogWindowVisible());
    EXPECT_TRUE(console.PopupEnabled());

    // After all are lifted, four fingers alone do nothing again.
    for (int finger = 0; finger < 5; ++finger) touch.FingerUp(finger, {0, 0});
    // The second toggle left the window shown, so a wrong toggle here would turn the flag false.
    for (int finger = 0; finger < 4; ++finger) down(finger);
    EXPECT_TRUE(gesture->_windowActive);

    // Gone, it listens no more.
    for (int finger = 0; finger < 4; ++finger) touch.FingerUp(finger, {0, 0});
    // The component must not be read after this, so the last check asks the console. The window is
    // still shown, and a listener left behind would hide it on the fifth finger.
    host.Destroy(gesture);
    for (int finger = 0; finger < 5; ++finger) down(finger);
    EXPECT_TRUE(console.LogWindowVisible());
}

namespace {
class Part final : public Entity {
    KIV_ENTITY(Part)
};

class StartupEntityIdTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override { r.Entity<Part>(); }
};
} // namespace

TEST_F(StartupEntityIdTest, SetTakesTheEntityAndItsSceneAndNullChangesNothing) {
    Platform::Host host;
    auto* ids = host.CreateNode("Car")->AddComponent<SceneObjectEntityIdComponent>();
    Ref<EntityScene> scene = EntitySceneFactory::CreateScene(1, SceneType::Client, "Client", nullptr);
    Part* part = scene->AddChild<Part>();

    ids->Set(part);
    EXPECT_EQ(ids->EntitySceneId, 1);
    EXPECT_EQ(ids->EntitySceneInstanceId, scene->InstanceId());
    EXPECT_EQ(ids->EntityId, part->Id);
    EXPECT_EQ(ids->EntityInstanceId, part->InstanceId());
    // Different values here mean the checks above cannot pass with the scene's and the part's
    // instance ids swapped.
    EXPECT_NE(ids->EntityInstanceId, ids->EntitySceneInstanceId);
    // Found again as the child with EntityId of a component the reader knows.
    EXPECT_EQ(scene->GetChild<Part>(ids->EntityId), part);

    // The binding from the first Set stays in place; resetting it takes Clear, which zeroes all
    // four fields.
    ids->Set(nullptr);
    EXPECT_EQ(ids->EntityId, part->Id);
    EXPECT_EQ(ids->EntityInstanceId, part->InstanceId());

    ids->Clear();
    EXPECT_EQ(ids->EntitySceneId, 0);
    EXPECT_EQ(ids->EntitySceneInstanceId, 0);
    EXPECT_EQ(ids->EntityId, 0);
    EXPECT_EQ(ids->EntityInstanceId, 0);
    scene->Dispose();
}
