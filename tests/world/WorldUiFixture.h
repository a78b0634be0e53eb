/*
 * Boots a headless game for each test and shuts it down afterwards, resetting the process-wide
 * adverts object on both sides so that no availability or scripted outcome carries over into
 * another test. The advert components are added only after the boot and its first two frames,
 * because they hang on the client scene that the booted game provides. The helpers all work
 * against that one game: widgets are built under the fixed window root, windows are shown and
 * found through the scene's UI component, and presses go through the host's pointer router.
 * Showing and pressing also step frames, so their follow-up work has run by the time they return.
 */
#pragma once
// The booted game with the adverts' state, widgets made from their shipped templates, windows
// shown through the window manager, and presses of their buttons.
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "platform/Adverts.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Controls.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIViewAttribute.h"
#include "world/PetrolComponent.h"

#include <gtest/gtest.h>

namespace WorldTest {

class WorldUiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
        AddAdverts();
    }
    void TearDown() override {
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // The adverts' state comes with a loaded save; a fresh one here.
    void AddAdverts() {
        // Both adds are guarded, so a component that already exists keeps its state.
        if (Quarvel::AdComponent::Instance == nullptr) Client().AddComponent<Quarvel::AdComponent>();
        if (Quarvel::AdComponent::Instance->GetComponent<Quarvel::AdViewComponent>() == nullptr)
            Quarvel::AdComponent::Instance->AddComponent<Quarvel::AdViewComponent>();
    }
    static Quarvel::EntityScene& Client() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    static Quarvel::UIComponent& Windows() { return *Client().GetComponent<Quarvel::UIComponent>(); }
    static Quarvel::PetrolComponent& Petrol() { return *Quarvel::PetrolComponentSystem::GetMy(Client()); }

    // The template is found from the widget's static type. The entity is added first and its view
    // component second, bound to the instantiated node. A missing template records a failure and
    // gives null, so callers check the result before using it.
    template <class W>
    W* Make() {
        auto& store = game.Host().Assets();
        auto* tmpl = store.Load<Platform::Template>(Quarvel::WidgetTemplatePath(W::StaticType()));
        EXPECT_NE(tmpl, nullptr) << W::StaticType().Name;
        if (tmpl == nullptr) return nullptr;
        Platform::Node* parent = Quarvel::UIComponentSystem::GetTargetRoot(Windows(), Quarvel::UIWindowType::Fixed);
        Platform::Node* node = store.Instantiate(*tmpl, parent);
        W* widget = Client().AddChild<W>();
        widget->template AddComponent<typename W::ViewComponent>(node);
        return widget;
    }
    template <class T>
    T* Show() {
        // The task must finish within the two frames; the window is then looked up afresh, not
        // taken from the task.
        Quarvel::KivTask<Quarvel::UIWindow*> shown = Quarvel::UIComponentSystem::ShowWindow<T>(Quarvel::Ref<Quarvel::UIComponent>(Windows()));
        game.RunFrames(2);
        EXPECT_TRUE(shown.IsCompleted());
        return Window<T>();
    }
    template <class T>
    static T* Window() { return Quarvel::UIComponentSystem::GetWindow<T>(Windows()); }
    template <class T>
    static bool Visible() { return Quarvel::UIComponentSystem::IsWindowInVisible(Windows(), &T::StaticType()); }
    bool Press(Platform::Button* button) {
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return false;
        // The result is captured before the frame runs, and the frame gives whatever the click
        // started a chance to proceed before the test reads any state.
        const Platform::PressResult result = game.Host().Pointers().Press(&button->GetNode());
        game.RunFrames(1);
        EXPECT_TRUE(result.Clicked()) << result.Describe();
        return result.Clicked();
    }
    // Needs every ancestor to be active as well, not just the control's own node.
    static bool Shown(const Platform::Component* control) { return control != nullptr && control->GetNode().ActiveInHierarchy(); }

    TestSupport::HeadlessGame game;
};

} // namespace WorldTest
