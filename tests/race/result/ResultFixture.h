#pragma once
// The booted game with a race set up by hand: the first sub-stage's two cars on stage views whose
// drag-race cars hold the times and counts a test gives, the outcome raised as the race raises it,
// and the result and leaderboard windows read back.
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/Adverts.h"
#include "platform/Controls.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "race/RankingComponent.h"
#include "race/drag/TrackCarController.h"
#include "race/view/UnitRaceView.h"
#include "race/window/UIGameOver.h"
#include "race/window/UIRank.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "support/HeadlessGame.h"
#include "support/ResultButtons.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace ResultTest {

using namespace Quarvel;

// What the race left on the two cars.
struct RaceEnd {
    bool win = true;
    float myTime = 10;
    float enemyTime = 11;
    int perfect = 0, great = 0, hit = 0;
    bool enemyDriving = false; // the opponent has not crossed: it drives on at enemySpeed
    float enemySpeed = 50;
};

// The car a test drives: a stage view on the unit whose template holds a drag-race car.
inline TrackCarController* DressCar(Platform::Host& host, Unit& unit) {
    Platform::Node* node = host.CreateNode("Template" + std::to_string(unit.Id));
    node->AddComponent<SceneObjectEntityIdComponent>();
    auto* car = node->AddComponent<TrackCarController>();
    auto* view = unit.GetComponent<UnitStageView>();
    if (view == nullptr) view = unit.AddComponent<UnitStageView>();
    view->templateTransform = node;
    view->trackCarController = car;
    return car;
}

// Leaves the cars as the race did and raises its outcome as the race raises it.
inline void EndRace(SubStage& sub, TrackCarController& mine, TrackCarController& theirs, const RaceEnd& end) {
    mine.raceFinishTime = end.myTime;
    mine.isFinished = true;
    mine.perfectCount = end.perfect;
    mine.greatCount = end.great;
    mine.hitCount = end.hit;
    theirs.trackLength = 1000;
    if (end.enemyDriving) {
        // Elapsed time so far, and the rest at its speed: it crosses at enemyTime.
        theirs.isFinished = false;
        theirs.currentSpeed = end.enemySpeed;
        theirs.MoveMul = 1;
        theirs.newPosX = 1000 - (end.enemyTime - end.myTime) * end.enemySpeed;
        theirs.raceFinishTime = end.myTime;
    } else {
        theirs.raceFinishTime = end.enemyTime;
        theirs.isFinished = true;
    }
    sub.isStart = true;
    if (end.win) SubStageSystem::Win(sub, true);
    else SubStageSystem::Lose(sub);
}

// The first sub-stage of the booted game with its opponent made.
inline SubStage* FirstSubStage(EntityScene& current) {
    for (auto& [id, s] : current.GetComponent<ChapterComponent>()->subStageDict)
        if (s->configId == 1) {
            SubStageSystem::LoadUnit(*s);
            return s.get();
        }
    return nullptr;
}

class ResultFixture : public ::testing::Test {
protected:
    static constexpr int Fps = 60;

    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
        for (auto& [id, s] : Current().GetComponent<ChapterComponent>()->subStageDict)
            if (s->configId == 1) sub = s.get();
        ASSERT_NE(sub, nullptr);
        SubStageSystem::LoadUnit(*sub);
        if (AdComponent::Instance == nullptr) Client().AddComponent<AdComponent>();
        if (AdComponent::Instance->GetComponent<AdViewComponent>() == nullptr) AdComponent::Instance->AddComponent<AdViewComponent>();
        mine = Dress(UnitHelper::GetMyCar(*sub));
        theirs = Dress(sub->enemyUnit.get());
    }
    void TearDown() override {
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }

    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    static UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }

    TrackCarController* Dress(Unit* unit) { return DressCar(game.Host(), *unit); }

    // Leaves the cars as the race did and raises its outcome; the window opens a frame later.
    void Finish(const RaceEnd& end) {
        gemsBefore = NumericHelper::GetGem(Current());
        moneyBefore = NumericHelper::GetMoney(Current());
        EndRace(*sub, *mine, *theirs, end);
        game.RunFrames(2);
    }

    void Seconds(double s) { game.RunFrames(static_cast<int>(s * Fps + 0.5)); }

    UIGameOver* Over() { return UIComponentSystem::GetWindow<UIGameOver>(Windows()); }
    UIGameOverViewComponent& OverView() { return *UIGameOverSystem::View(*Over()); }
    UIRank* Board() { return UIComponentSystem::GetWindow<UIRank>(Windows()); }
    template <class T>
    static bool Visible() { return UIComponentSystem::IsWindowInVisible(Windows(), &T::StaticType()); }

    using Probe = TestSupport::ResultButtons;
    static bool Shown(const Platform::Component* c) { return Probe::Shown(c); }
    Platform::Button* SpinButton() { return Probe::Spin(OverView()); }
    Platform::Button* NextButton() { return Probe::Next(OverView()); }
    Platform::Button* AdButton() { return Probe::Ad(OverView()); }
    // "spin", "ad", "next": the buttons shown, in that order.
    std::string Buttons() { return Probe::Showing(OverView()); }
    // A press as a finger makes it; false when nothing took it.
    bool Press(Platform::Button* button) { return Probe::Press(game, button); }
    static std::string Text(const Platform::TextLabel* label) { return Probe::Text(label); }
    static std::string Score(ESFensShuJiSuan* line) { return Text(ESFensShuJiSuanSystem::View(*line)->E_ScoreText()); }
    static std::string Frequency(ESFensShuJiSuan* line) { return Text(ESFensShuJiSuanSystem::View(*line)->E_FrequencyText()); }
    static Rank& Player() { return *RankHelper::GetPlayerRank(Current()); }

    TestSupport::HeadlessGame game;
    SubStage* sub = nullptr;
    TrackCarController* mine = nullptr;
    TrackCarController* theirs = nullptr;
    int32_t gemsBefore = 0;
    double moneyBefore = 0;
};

} // namespace ResultTest
