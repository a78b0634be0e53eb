#pragma once
// The booted game with a chase set up as the chase scene sets one up, stopped where a test wants
// it: the player's score and the places given, the win raised by hand as the chase raises it,
// and the result window read back.
#include "../EscapeTestSupport.h"

#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/RandomGenerator.h"
#include "escape/BaseCar.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/view/EscapeRunSetup.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "platform/Adverts.h"
#include "platform/PointerRouter.h"
#include "support/ResultButtons.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace EscapeResultTest {

using namespace Quarvel;

class EscapeResultFixture : public ::testing::Test, public EscapeTest::EscapeGame {
protected:
    static constexpr int Fps = 60;

    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        ASSERT_TRUE(Start());
        if (AdComponent::Instance == nullptr) Client().AddComponent<AdComponent>();
        if (AdComponent::Instance->GetComponent<AdViewComponent>() == nullptr) AdComponent::Instance->AddComponent<AdViewComponent>();
    }
    void TearDown() override {
        if (level != nullptr && !level->IsDisposed()) EscapeRunSetup::TearDown(*level, run);
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }

    // The level's chase set up and stopped at once, nothing ranked since.
    void Prepare(int32_t id) {
        if (level != nullptr) EscapeRunSetup::TearDown(*level, run);
        level = &Level(id);
        RandomGenerator::SetSeed(7);
        KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(*level));
        for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(preparing.IsCompleted());
        run = preparing.GetResult();
        manager = run.manager.Get();
        ASSERT_NE(manager, nullptr);
        manager->LeaveRace();
    }
    // The player's collected score and place; the rivals take the other places in their order.
    void Finish(int64_t score, int32_t place) {
        PlayerController* player = manager->playerController;
        ASSERT_NE(player, nullptr);
        player->totalScore = score;
        std::vector<BaseCar*> order;
        for (BaseCar* car : manager->cars)
            if (car != player) order.push_back(car);
        order.insert(order.begin() + std::min<size_t>(static_cast<size_t>(place - 1), order.size()), player);
        for (size_t i = 0; i < order.size(); ++i) order[i]->rank = static_cast<int32_t>(i + 1);
        manager->playerRank = order;
        gemsBefore = NumericHelper::GetGem(Current());
        moneyBefore = NumericHelper::GetMoney(Current());
        incomeAtWin = NumericHelper::GetPerSecondIncome(Current());
        level->isStart = true;
        CityEscapeSystem::Win(*level);
        game.RunFrames(2);
    }
    void Seconds(double s) { game.RunFrames(static_cast<int>(s * Fps + 0.5)); }

    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    static UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    UIEscapeJieSuan* Window() { return UIComponentSystem::GetWindow<UIEscapeJieSuan>(Windows()); }
    UIEscapeJieSuanViewComponent& View() { return *UIEscapeJieSuanSystem::View(*Window()); }
    template <class T>
    static bool Visible() { return UIComponentSystem::IsWindowInVisible(Windows(), &T::StaticType()); }

    using Probe = TestSupport::ResultButtons;
    static bool Shown(const Platform::Component* c) { return Probe::Shown(c); }
    Platform::Button* SpinButton() { return Probe::Spin(View()); }
    Platform::Button* NextButton() { return Probe::Next(View()); }
    Platform::Button* AdButton() { return Probe::Ad(View()); }
    // "spin", "ad", "next": the buttons shown, in that order.
    std::string Buttons() { return Probe::Showing(View()); }
    // A press as a finger makes it; false when nothing took it.
    bool Press(Platform::Button* button) { return Probe::Press(game, button); }
    static std::string Text(const Platform::TextLabel* label) { return Probe::Text(label); }
    static std::string ScoreOf(ESEscapeScoreItem* item) { return Text(ESEscapeScoreItemSystem::View(*item)->E_ScoreText()); }
    static std::string SaiBiOf(ESEscapeScoreItem* item) { return Text(ESEscapeScoreItemSystem::View(*item)->E_SaiBiText()); }
    int Rows() {
        int n = 0;
        for (Entity* child : Window()->Children())
            if (dynamic_cast<ESEscapeJieSuanItem*>(child) != nullptr) ++n;
        return n;
    }

    CityEscape* level = nullptr;
    EscapeRun run;
    CityEscapeManager* manager = nullptr;
    int32_t gemsBefore = 0;
    double moneyBefore = 0;
    double incomeAtWin = 0;
};

} // namespace EscapeResultTest
