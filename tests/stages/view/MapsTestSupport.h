#pragma once
// The booted game at the end of its start-up, with the scene's maps, the camera rig and a way to
// wait for a task while frames run.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/Global.h"
#include "core/KivTask.h"
#include "stages/MapComponent.h"
#include "stages/MapHelper.h"
#include "stages/view/CameraControl.h"
#include "stages/view/CameraMove.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/view/MapView.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace MapsTest {

class MapsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
    }

    Quarvel::EntityScene& Current() {
        return *Quarvel::CurrentScenesComponentSystem::CurrentScene(*Quarvel::ClientSceneManagerComponentSystem::Get(1));
    }
    Quarvel::MapComponent& Maps() { return *Quarvel::MapComponentSystem::Of(Current()); }
    Quarvel::Map& MapOf(int32_t id) { return *Quarvel::MapComponentSystem::Get(Maps(), id); }
    Quarvel::MapView& ViewOf(int32_t id) { return *MapOf(id).GetComponent<Quarvel::MapView>(); }
    Platform::Node* ObjectOf(int32_t id) { return ViewOf(id).templateObjTransform.Get(); }
    Quarvel::CameraMove& Mover() { return *Platform::ComponentCast<Quarvel::CameraMove>(Quarvel::Global::Instance()->cameraMove); }
    Quarvel::CameraControl& Zoom() { return *Platform::ComponentCast<Quarvel::CameraControl>(Quarvel::Global::Instance()->cameraControl); }
    Quarvel::KivTask<> Enter(int32_t id) { return Quarvel::MapHelper::EnterMap(Quarvel::Ref<Quarvel::EntityScene>(Current()), id); }

    // Runs frames until the task ends (at most a second of them) and takes its result.
    void Await(Quarvel::KivTask<> task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    TestSupport::HeadlessGame game;
};

} // namespace MapsTest
