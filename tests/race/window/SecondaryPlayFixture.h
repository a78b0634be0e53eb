#pragma once
// The booted game with a drag race set up by hand on the current sub-stage (both cars on nodes of
// their own, the track's manager, the race scene's view) and the gear-shift window shown on it.
#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/RaceHelper.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/UnitRaceView.h"
#include "race/window/UISecondaryPlay.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "stages/view/SubStageView.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <string>

namespace SecondaryPlayTest {

// A car's template with what the race needs, on a node of its own.
inline void Dress(TestSupport::HeadlessGame& game, Quarvel::Unit* unit) {
    ASSERT_NE(unit, nullptr);
    Platform::Node* node = game.Host().CreateNode("Car" + std::to_string(unit->Id));
    node->AddComponent<Quarvel::SceneObjectEntityIdComponent>();
    node->AddComponent<Quarvel::TrackCarController>();
    unit->AddComponent<Quarvel::UnitStageView>()->templateTransform = node;
}

// Both cars, the track's manager and the scene's view on the sub-stage, shown; the manager.
inline Quarvel::TrackRaceManager* BuildRace(TestSupport::HeadlessGame& game, Quarvel::SubStage& sub) {
    Quarvel::SubStageSystem::LoadUnit(sub);
    Dress(game, Quarvel::UnitHelper::GetMyCar(sub));
    Dress(game, sub.enemyUnit.get());
    Platform::Node* node = game.Host().CreateNode("SimpleRaceManager");
    node->AddComponent<Quarvel::SceneObjectEntityIdComponent>();
    auto* manager = node->AddComponent<Quarvel::TrackRaceManager>();
    manager->StartPositions = {{0, 0, 0}, {0, 0, 5}};
    if (!manager->InitRace(sub, false)) return nullptr;
    // The chapter view gives every sub-stage its view; a bare tree gets one here.
    auto* view = sub.GetComponent<Quarvel::SubStageView>();
    if (view == nullptr) view = sub.AddComponent<Quarvel::SubStageView>();
    view->trackRaceManager = manager;
    sub.isShow = true;
    return manager;
}

inline Quarvel::SubStage* CurrentSubStage(Quarvel::EntityScene& client) {
    Quarvel::EntityScene* current = Quarvel::CurrentScenesComponentSystem::CurrentScene(client);
    return Quarvel::ChapterComponentSystem::GetCurrentSubStage(*current->GetComponent<Quarvel::ChapterComponent>());
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
        client = Quarvel::ClientSceneManagerComponentSystem::Get(1);
        ASSERT_NE(client, nullptr);
        current = Quarvel::CurrentScenesComponentSystem::CurrentScene(*client);
        sub = CurrentSubStage(*client);
        ASSERT_NE(sub, nullptr);
    }

    // The race scene: cars, manager and the scene's view; `hasGear` marks an earlier shift.
    void BuildRace(bool hasGear = false) {
        if (hasGear) SetHasGear();
        manager = SecondaryPlayTest::BuildRace(game, *sub);
        ASSERT_NE(manager, nullptr);
        player = Quarvel::UnitHelper::GetMyCar(*sub)->GetComponent<Quarvel::UnitStageView>()->trackCarController;
        rival = sub->enemyUnit->GetComponent<Quarvel::UnitStageView>()->trackCarController;
    }

    void SetHasGear() {
        auto* stats = Quarvel::UnitHelper::GetMyGameStats(*sub);
        ASSERT_NE(stats, nullptr);
        Quarvel::GameStatsComponentSystem::SetBool(*stats, Quarvel::GameStatsType::HasGear);
    }
    bool HasGear() const {
        auto* stats = Quarvel::UnitHelper::GetMyGameStats(*sub);
        return stats != nullptr && Quarvel::GameStatsComponentSystem::GetBool(*stats, Quarvel::GameStatsType::HasGear);
    }

    Quarvel::UIComponent& Windows() { return *client->GetComponent<Quarvel::UIComponent>(); }

    // Shows the window and runs one frame.
    Quarvel::UISecondaryPlay& Show() {
        // The way into a race hides the main screen (and the quest bar's finger on it).
        Quarvel::UIComponentSystem::HideWindow(Windows(), &Quarvel::UIMain::StaticType());
        Quarvel::UIComponentSystem::ShowWindow<Quarvel::UISecondaryPlay>(Quarvel::Ref<Quarvel::UIComponent>(Windows())).Coroutine();
        game.RunFrames(1);
        window = Quarvel::UIComponentSystem::GetWindow<Quarvel::UISecondaryPlay>(Windows());
        EXPECT_NE(window, nullptr);
        return *window;
    }
    void Hide() { Quarvel::UIComponentSystem::HideWindow(Windows(), &Quarvel::UISecondaryPlay::StaticType()); }

    Quarvel::UISecondaryPlayViewComponent& View() { return *Quarvel::UISecondaryPlaySystem::View(*window); }
    static bool Shown(const Platform::Component* c) { return c != nullptr && c->GetNode().ActiveInHierarchy(); }
    static bool Shown(Quarvel::ESTextWithShadow* widget) {
        auto* view = widget == nullptr ? nullptr : Quarvel::ESTextWithShadowSystem::View(*widget);
        return view != nullptr && view->uiTransform && view->uiTransform->ActiveInHierarchy();
    }
    static std::string Text(Quarvel::ESTextWithShadow* widget) {
        auto* view = widget == nullptr ? nullptr : Quarvel::ESTextWithShadowSystem::View(*widget);
        auto* label = view == nullptr ? nullptr : view->E_TextText();
        return label == nullptr ? std::string() : label->Text();
    }
    std::string CountDownText() { return View().E_CountDownTextText()->Text(); }

    // Seconds of frames.
    void Seconds(double s) { game.RunFrames(static_cast<int>(s * 60 + 0.5)); }
    // Holds the start button down (as the pointer's down entry does) for `s` seconds.
    void HoldStart(double s) {
        Quarvel::UISecondaryPlaySystem::OnStartDown(*window);
        Seconds(s);
        Quarvel::UISecondaryPlaySystem::OnStartUp(*window);
    }
    // The countdown's five ticks and the go.
    void RunCountDown() { Seconds(5.05); }

    // Puts the player's needle at `value` in its gear, with no acceleration to move it, and
    // refreshes the window once.
    void Needle(float value) {
        player->acceleration = 0;
        const float span = player->GetGearSpeed() - player->preGearSpeed;
        player->currentSpeed = player->preGearSpeed;
        const float start = player->GetTurnValue();
        player->currentSpeed = player->preGearSpeed + (value - start) / (1 - start) * span;
        Quarvel::UISecondaryPlaySystem::Tick(*window);
    }

    TestSupport::HeadlessGame game;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::SubStage* sub = nullptr;
    Quarvel::TrackRaceManager* manager = nullptr;
    Quarvel::TrackCarController* player = nullptr;
    Quarvel::TrackCarController* rival = nullptr;
    Quarvel::UISecondaryPlay* window = nullptr;

};

} // namespace SecondaryPlayTest
