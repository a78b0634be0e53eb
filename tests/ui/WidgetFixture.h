/*
 * Boots a whole headless game once per test and lets Make build a widget of any type, pairing a
 * node from the template with an entity that holds the view component. Text and Shown then read
 * the result back through that view component, so a widget has to come from Make, or be set up the
 * same way, first.
 */
#pragma once
// The booted game with widgets made from their shipped templates under the root scene.
#include "ads/AdComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/Root.h"
#include "core/EntityScene.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "support/HeadlessGame.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIViewAttribute.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class WidgetTest : public ::testing::Test {
public:
    // Both labels of a shadowed text; they must agree.
    static std::string Text(Quarvel::ESTextWithShadow* text) {
        auto* view = text->GetComponent<Quarvel::ESTextWithShadowViewComponent>();
        // A mismatch is recorded but does not stop the test; the front label's text is still
        // returned.
        EXPECT_EQ(view->E_OutlineShadowText()->Text(), view->E_TextText()->Text());
        return view->E_TextText()->Text();
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
        // The adverts' state comes with a loaded save; a fresh one here.
        if (Quarvel::AdComponent::Instance == nullptr) Client()->AddComponent<Quarvel::AdComponent>();
    }
    template <class W>
    W* Make() {
        // The node is created first because the view component is attached with it. A missing
        // template fails the test and gives null, and without a UIComponent the node gets no
        // parent.
        auto& store = game.Host().Assets();
        auto* tmpl = store.Load<Platform::Template>(Quarvel::WidgetTemplatePath(W::StaticType()));
        EXPECT_NE(tmpl, nullptr) << W::StaticType().Name;
        if (tmpl == nullptr) return nullptr;
        auto* ui = Client()->GetComponent<Quarvel::UIComponent>();
        Platform::Node* parent = ui ? Quarvel::UIComponentSystem::GetTargetRoot(*ui, Quarvel::UIWindowType::Normal) : nullptr;
        Platform::Node* node = store.Instantiate(*tmpl, parent);
        W* widget = Client()->AddChild<W>();
        widget->template AddComponent<typename W::ViewComponent>(node);
        return widget;
    }
    static Quarvel::EntityScene* Client() { return Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    template <class W>
    static bool Shown(W* widget) {
        // Reads the node's own active flag, so a hidden parent does not count.
        return widget->template GetComponent<typename W::ViewComponent>()->uiTransform->ActiveSelf();
    }

    TestSupport::HeadlessGame game;
};

} // namespace uitest
