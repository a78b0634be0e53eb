/*
 * Boots the whole game headless for each test and stops at an empty board with the merge window
 * loaded. Tests change the board through the game's own rules and read the outcome from the
 * widgets, so nearly every helper runs frames afterwards to let the window catch up. The lookups
 * are static and go through the running scenes at each call, so they work only between SetUp and
 * TearDown. Adverts and the set of mergeable parts are process-wide and are reset on both sides of
 * a test.
 */
#pragma once
// The booted game with the merge window shown at its start: parts put on the board through the
// board rules, the widgets found by cell, drags by finger, frames by milliseconds.
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/window/UIMerge.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/Host.h"
#include "platform/PointerRouter.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace MergeTest {

class MergeWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        Quarvel::MergeHelper::ResetCanMergeSet();
        ASSERT_TRUE(game.Boot());
        // Start-up takes a varying number of frames, so it is stepped one by one and capped at
        // 300; a start that hangs fails the assertion below instead of blocking the run.
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        // Otherwise money would grow with the frames run, and a test could not tie a change in it
        // to its own action.
        game.StopIdlePayments();
        game.RunFrames(2);
        // Added only where the boot has not done so, the advert component before the view that
        // hangs on it.
        if (Quarvel::AdComponent::Instance == nullptr) Client().AddComponent<Quarvel::AdComponent>();
        if (Quarvel::AdComponent::Instance->GetComponent<Quarvel::AdViewComponent>() == nullptr)
            Quarvel::AdComponent::Instance->AddComponent<Quarvel::AdViewComponent>();
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(Window()->isLoad);
        // Tests name cells by id and expect them empty, so whatever parts the start put there are
        // removed.
        ClearBoard();
    }
    void TearDown() override {
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
        Quarvel::MergeHelper::ResetCanMergeSet();
    }

    static Quarvel::EntityScene& Client() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    static Quarvel::EntityScene& Current() { return *Quarvel::CurrentScenesComponentSystem::CurrentScene(Client()); }
    static Quarvel::UIComponent& Windows() { return *Client().GetComponent<Quarvel::UIComponent>(); }
    static Quarvel::UIMerge* Window() { return Quarvel::UIComponentSystem::GetWindow<Quarvel::UIMerge>(Windows()); }
    static Quarvel::UIMergeViewComponent& View() { return *Window()->View(); }
    static Quarvel::MergeGridComponent& Board() { return *Quarvel::MergeGridComponentSystem::GetMy(Current()); }
    static Quarvel::MergeGrid& Cell(int32_t id) { return *Quarvel::MergeGridComponentSystem::Get(Board(), id); }
    static Quarvel::ESMergeGrid* GridWidget(int32_t id) { return Quarvel::UIMergeSystem::GetGrid(*Window(), id); }
    static Quarvel::ESItem* ItemWidget(int32_t id) {
        // Null means either that the cell has no widget or that its widget shows no part.
        Quarvel::ESMergeGrid* grid = GridWidget(id);
        return grid == nullptr ? nullptr : grid->esItem.get();
    }
    static Platform::Node* ItemNode(int32_t id) {
        Quarvel::ESItem* item = ItemWidget(id);
        return item == nullptr ? nullptr : item->sceneObject.Get();
    }
    // Needs a cell whose widget exists; unlike the lookups above, it does not pass null on.
    static Platform::Node* DropNode(int32_t id) { return Quarvel::ESMergeGridSystem::DropArea(*GridWidget(id)); }
    static double Money() { return Quarvel::NumericHelper::GetMoney(Client()); }
    // Books the difference through the currency rules instead of writing the balance. With 100 in
    // hand, asking for 250 adds 150 and asking for 40 costs 60, so the amount is positive both
    // ways; an equal balance books nothing.
    static void SetMoney(double wanted) {
        const double money = Money();
        if (wanted > money) Quarvel::NumericHelper::AddCurrency(Client(), {Quarvel::CurrencyType::Money, wanted - money, 0});
        else if (wanted < money) Quarvel::NumericHelper::CostCurrency(Client(), {Quarvel::CurrencyType::Money, money - wanted, 0});
    }

    // A part of `itemId` made in the empty cell through the board rules; its widget built.
    void Put(int32_t cellId, int32_t itemId) {
        Quarvel::KivTask<Quarvel::MergeHelper::ItemResult> made =
            Quarvel::MergeHelper::CreateItem(Quarvel::Ref<Quarvel::MergeGrid>(Cell(cellId)), itemId);
        // Creation is a task that may need several frames, so it gets up to 30, then one more for
        // the widget to appear. A failed assertion here leaves only Put, and the test body goes
        // on.
        for (int i = 0; i < 30 && !made.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(made.IsCompleted());
        game.RunFrames(1);
        ASSERT_NE(ItemWidget(cellId), nullptr) << "cell " << cellId;
    }
    // Empties every cell through the board rules.
    void ClearBoard() {
        for (const auto& [id, grid] : Board().childDict)
            if (grid->item) Quarvel::MergeHelper::RemoveItem(Current(), id).Coroutine();
        game.RunFrames(1);
    }
    Platform::DragResult Drag(Platform::Node* from, Platform::Node* to) {
        Platform::DragResult result = game.Host().Pointers().DragNode(from, to, 5);
        // One frame lets the window react to the drop; animations need RunMs afterwards.
        game.RunFrames(1);
        return result;
    }
    // Converts at 60 frames a second and rounds down, then adds one so that even a short time
    // advances the game: 500 ms gives 31 frames and 10 ms gives 1.
    void RunMs(int ms) { game.RunFrames(ms * 60 / 1000 + 1); }
    size_t Vibrations() { return game.Host().GetHaptics().Count(); }
    static size_t Sounds(const std::string& clip) { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, clip); }
    // A missing control counts as hidden, and so does an active one under an inactive parent.
    static bool Shown(const Platform::Component* control) { return control != nullptr && control->GetNode().ActiveInHierarchy(); }
    static bool ShownNode(const Platform::Node* node) { return node != nullptr && node->ActiveInHierarchy(); }

    TestSupport::HeadlessGame game;
};

} // namespace MergeTest
