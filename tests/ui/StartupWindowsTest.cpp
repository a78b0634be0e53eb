/*
 * Boots the whole game and checks the window layer it ends up with. The first test follows the
 * client scene to its UIComponent and compares that component's roots with the nodes held by
 * Global. The second runs the template validator over the game's assets, using the key container
 * that Global holds. Pointers are asserted before they are used, so a missing piece ends the test
 * with a message and not a crash.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/RectTransform.h"
#include "support/HeadlessGame.h"
#include "ui/DragDropComponent.h"
#include "ui/DragDropWatcherComponent.h"
#include "ui/ResourcesReferenceContainer.h"
#include "ui/UIComponent.h"
#include "ui/UITemplateValidator.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

TEST(StartupWindows, ClientSceneHasTheManagerOverStretchedLayers) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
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
    // The two arrays are paired by index, so their order must match; a new layer needs an entry in
    // both and a higher loop bound.
    const Platform::Node* roots[] = {ui->UnderRoot.Get(), ui->NormalRoot.Get(), ui->FixedRoot.Get(), ui->PopUpRoot.Get(), ui->OtherRoot.Get()};
    const Platform::Node* expected[] = {global->uiUnderRoot, global->uiNormalRoot, global->uiFixedRoot, global->uiPopupRoot, global->uiOtherRoot};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(roots[i], nullptr);
        EXPECT_EQ(roots[i], expected[i]);
        // A stretched layer has the size of the screen, whatever size the host uses.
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
    // Global holds the container under another type, so the cast gives null if a different object
    // is installed there.
    auto* keys = dynamic_cast<ResourcesReferenceContainer*>(Global::Instance()->resourcesReferenceContainer);
    ASSERT_NE(keys, nullptr);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print each
    // message of the validator.
    EXPECT_EQ(UITemplateValidator::ValidateAll(game.Host().Assets(), *keys), std::vector<std::string>{});
}

} // namespace
