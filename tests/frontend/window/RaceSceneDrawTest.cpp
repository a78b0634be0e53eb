// The drag race drawn offscreen through its race camera: a picture of the race a second after
// the go, with both cars in frame.
#include "WindowTestSupport.h"

#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/Global.h"
#include "platform/Camera.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/TrackCameraController.h"
#include "race/view/UnitRaceView.h"
#include "stages/ChapterComponent.h"
#include "stages/view/SubStageView.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <filesystem>

using namespace Quarvel;

namespace {

// Runs the game headless until one sub-stage's race has been going for 60 frames, then checks both
// cars in two ways. First each car's position is projected through the active camera and must fall
// inside the screen. Then the scene is drawn once into a hidden software window, and the pixel at
// each projected point must differ from the background colour. The host, the window and the pixel
// lookup share one Width and Height, so a projected point can be used as a pixel position without
// scaling.
TEST(RaceSceneDraw, TheRaceCameraShowsBothCarsAfterTheGo) {
    windowtest::UseOffscreenVideo();
    constexpr float Width = 360, Height = 640;
    TestSupport::HeadlessGame game;
    game.beforeBoot = [](Platform::Host& host) { host.SetScreenSize(Width, Height); };
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
    EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
    SubStage* sub = nullptr;
    for (auto& [id, s] : current.GetComponent<ChapterComponent>()->subStageDict)
        if (s->configId == 1) sub = s.get();
    ASSERT_NE(sub, nullptr);
    SubStageSystem::InitRace(*sub);
    auto* view = sub->GetComponent<SubStageView>();
    KivTask<> shown = SubStageViewSystem::Show(Ref<SubStageView>(*view), false);
    // Show finishes over several frames, so the game has to be stepped while it is pending. The
    // limit of 60 turns a view that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 60 && !shown.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    SubStageViewSystem::StartRace(*view);
    // The race's entry aims the stage camera at the player's car.
    auto* follow = Global::Instance()->raceCamRoot->Child(2)->GetComponent<TrackCameraController>();
    follow->SetTarget(UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>()->templateTransform);
    view->trackRaceManager->FinishTime();
    game.RunFrames(60);
    // The race's own window is not part of this picture.
    Global::Instance()->uiRoot->SetActive(false);

    Platform::Camera* camera = Platform::Camera::Active();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, Global::Instance()->raceCamRoot->Child(2)->GetComponent<Platform::Camera>());
    Platform::Node* cars[] = {UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>()->templateTransform,
                              sub->enemyUnit->GetComponent<UnitStageView>()->templateTransform};
    for (Platform::Node* car : cars) {
        ASSERT_NE(car, nullptr);
        const Platform::Vec3 at = camera->WorldToScreenPoint(car->Position());
        SCOPED_TRACE(car->Name());
        // Depth is checked as well as x and y, because a point behind a camera can still project
        // to coordinates inside the screen.
        EXPECT_GT(at.z, 0) << "behind the camera";
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, Width);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, Height);
    }

    Platform::WindowOptions options;
    options.screen = {Width, Height};
    options.software = true;
    options.hidden = true;
    std::string why;
    auto window = Platform::SdlWindow::Open(options, why);
    ASSERT_TRUE(window) << why;
    auto text = Platform::TextCache::Open(window->Renderer(), Platform::TextCache::DefaultFont, why);
    ASSERT_TRUE(text) << why;
    Platform::SceneRenderer renderer(window->Renderer(), *text, options.screen);
    window->BeginFrame();
    renderer.Draw(game.Host());
    renderer.GetPainter().Submit();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(window->ReadPixels(pixels, why)) << why;
    auto at = [&](float x, float y) {
        // Screen y counts up from the bottom while the pixel rows start at the top, three bytes to
        // a pixel. At x 10, y 639 the row is 0 and the index 30; at y 0 the row is 639. Fractions
        // are cut before multiplying, so the index always lands on a pixel's first byte.
        const size_t i = (static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
        return windowtest::Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    for (Platform::Node* car : cars) {
        // No game frame has run since the draw, so this projection matches the picture.
        const Platform::Vec3 p = camera->WorldToScreenPoint(car->Position());
        EXPECT_NE(at(p.x, p.y), windowtest::ToRgb(Platform::SceneRenderer::Background)) << car->Name() << " is not drawn";
    }
    TestSupport::TempFolder folder("vorlane-race-shot");
    const std::string shot = (std::filesystem::path(folder.Path()) / "race.png").string();
    ASSERT_TRUE(window->SaveScreenshot(shot, why)) << why;
    // Only a non-empty file is required here; the colours were checked from the pixel buffer.
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

} // namespace
