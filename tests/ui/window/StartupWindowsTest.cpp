/*
 * Checks what start-up has ready for the windows: the window manager with its layers and drag
 * components, the templates against the element tables of their views, and the cameras the UI
 * works with. Each test boots its own headless game. Global is where the parts meet: the manager's
 * layer roots must be its nodes, and the cameras fall back to its fields when the root scene
 * offers none. The camera test therefore replaces those fields with cameras of its own first.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/Global.h"
#include "core/Root.h"
#include "platform/Canvas.h"
#include "stages/view/CameraViewComponent.h"
#include "ui/UIUtil.h"
#include "ui/window/WrapCanvas.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/RectTransform.h"
#include "support/HeadlessGame.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UITemplateValidator.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

TEST(StartupWindows, ClientSceneHasTheManagerOverStretchedLayers) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    // Three frames and no wait for the end of start-up: the manager and its layers have to be
    // there this early.
    game.RunFrames(3);
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    ASSERT_NE(client, nullptr);
    auto* ui = client->GetComponent<UIComponent>();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(client->GetComponent<DragDropWatcherComponent>(), nullptr);
    ASSERT_NE(DragDropComponent::Instance, nullptr);
    EXPECT_TRUE(DragDropComponent::Instance->CanDrag);
    EXPECT_FALSE(DragDropComponent::Instance->OnDrag());

    Global* global = Global::Instance();
    ASSERT_NE(global, nullptr);
    // The two arrays are paired by index in the order Under, Normal, Fixed, PopUp, Other, so a
    // trace of 1 means the Normal layer.
    const Platform::Node* roots[] = {ui->UnderRoot.Get(), ui->NormalRoot.Get(), ui->FixedRoot.Get(), ui->PopUpRoot.Get(), ui->OtherRoot.Get()};
    const Platform::Node* expected[] = {global->uiUnderRoot, global->uiNormalRoot, global->uiFixedRoot, global->uiPopupRoot, global->uiOtherRoot};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(roots[i], nullptr);
        EXPECT_EQ(roots[i], expected[i]);
        // A stretched layer has no size of its own, so its rectangle must come out as the whole
        // screen.
        Platform::Vec2 size = roots[i]->Rect()->Size();
        EXPECT_FLOAT_EQ(size.x, Platform::Screen::Width());
        EXPECT_FLOAT_EQ(size.y, Platform::Screen::Height());
    }
    EXPECT_EQ(UIComponentSystem::GetTargetRoot(*ui, UIWindowType::Normal), global->uiNormalRoot);
}

// Every window and widget template of the data set against the element tables of its view.
TEST(StartupWindows, EveryTemplateHasTheElementsOfItsView) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    // Global holds the container under another type, and a failed cast gives null, which the next
    // line catches.
    auto* keys = dynamic_cast<ResourcesReferenceContainer*>(Global::Instance()->resourcesReferenceContainer);
    ASSERT_NE(keys, nullptr);
    // Compared with an empty list and not by size, so that a failure prints the faults themselves.
    EXPECT_EQ(UITemplateValidator::ValidateAll(game.Host().Assets(), *keys), std::vector<std::string>{});
}

} // namespace

namespace {

// The root scene's camera view component first, camera by camera; the entry object's otherwise.
TEST(StartupWindows, CamerasComeFromTheRootSceneElseTheEntryObject) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    Global* global = Global::Instance();
    ASSERT_NE(global, nullptr);
    Platform::Host& host = game.Host();
    // Four separate cameras, so that a pointer comparison tells which source was chosen for which
    // role.
    auto* entryMain = host.CreateNode("EntryMain")->AddComponent<Platform::Camera>();
    auto* entryUI = host.CreateNode("EntryUI")->AddComponent<Platform::Camera>();
    auto* sceneMain = host.CreateNode("SceneMain")->AddComponent<Platform::Camera>();
    auto* sceneUI = host.CreateNode("SceneUI")->AddComponent<Platform::Camera>();
    global->mainCam = entryMain;
    global->uiCam = entryUI;
    EntityScene* root = Root::Instance()->EntityScene();
    root->RemoveComponent<CameraViewComponent>();

    // One set-up and its outcome. The flag says whether the root scene has the component at all; a
    // null main or ui is a component that holds no such camera, which is a different case from
    // having no component.
    struct Case {
        const char* what;
        bool component;
        Platform::Camera* main;
        Platform::Camera* ui;
        Platform::Camera* expectedMain;
        Platform::Camera* expectedUI;
    };
    // The choice is made for each camera on its own. In the last case the main camera comes from
    // the scene while the UI camera, null there, falls back to entryUI.
    const Case cases[] = {
        {"no camera view component", false, nullptr, nullptr, entryMain, entryUI},
        {"one that holds none", true, nullptr, nullptr, entryMain, entryUI},
        {"one with both", true, sceneMain, sceneUI, sceneMain, sceneUI},
        {"one with the main camera only", true, sceneMain, nullptr, sceneMain, entryUI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the component left by the case before, so each case starts with none.
        root->RemoveComponent<CameraViewComponent>();
        if (c.component) {
            auto* cameras = root->AddComponent<CameraViewComponent>();
            cameras->mainCamera = c.main;
            cameras->uiCamera = c.ui;
        }
        EXPECT_EQ(UIUtil::MainCamera(), c.expectedMain);
        EXPECT_EQ(UIUtil::UICamera(), c.expectedUI);

        Platform::Node* node = host.CreateNode("3DCanvas");
        auto* canvas = node->AddComponent<Platform::Canvas>();
        canvas->renderMode = Platform::RenderMode::WorldSpace;
        // Wrapping a world-space canvas must give it the main camera chosen above. Switching the
        // wrapper off must then switch off the canvas's own node.
        auto* wrap = root->AddChild<WrapCanvas>(canvas);
        EXPECT_EQ(canvas->worldCamera.Get(), c.expectedMain);
        WrapCanvasSystem::SetActive(*wrap, false);
        EXPECT_FALSE(node->ActiveSelf());
        wrap->Dispose();
    }
    // A null UI camera is the screen overlay: screen pixels over the Normal layer.
    global->uiCam = nullptr;
    // The last case left a component behind. With it gone and the field null, no source for a UI
    // camera remains.
    root->RemoveComponent<CameraViewComponent>();
    // The middle of the screen must be the origin of the layer: on a screen of 1000 by 2000 the
    // point (500, 1000) would give (0, 0).
    Platform::Vec2 centre = UIUtil::ScreenPointToLocalPointInRectangle(Platform::Screen::Size() * 0.5f);
    EXPECT_NEAR(centre.x, 0, 0.01);
    EXPECT_NEAR(centre.y, 0, 0.01);
}

} // namespace
