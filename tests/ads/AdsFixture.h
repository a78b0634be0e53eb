/*
 * Each test gets a freshly booted game. SetUp clears the process-wide advert and analytics
 * services, boots, runs frames until the game reports it has finished, and then Bind fetches the
 * pointers the tests work through. Those pointers belong to the running game, so a test that
 * restarts it has to call Bind again before using them. Ask sends one fixed request through the
 * view and its callbacks only count, so a test reads the outcome from successes and failures.
 */
#pragma once
// The whole game booted headless up to its first screen, with the device's advert service reset
// and its advert state, view and tickets at hand.
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/AdViewComponent.h"
#include "ads/window/UIAdNotReady.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace AdsTest {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        // Handed over here once, so a derived fixture has to fill beforeBoot before this SetUp
        // runs.
        game.beforeBoot = beforeBoot;
        ASSERT_TRUE(game.Boot());
        // The limit of 300 frames turns a boot that never finishes into a failed assertion instead
        // of a hang.
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        Bind();
    }
    void TearDown() override {
        // The game goes down before the services are reset, because its view unsubscribes from the
        // advert service while it is being disposed.
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
    }
    // The game's advert state after a boot.
    void Bind() {
        ad = Quarvel::AdComponent::Instance;
        ASSERT_NE(ad, nullptr);
        view = Quarvel::AdViewComponentSystem::Current();
        ASSERT_NE(view, nullptr);
        tickets = ad->GetComponent<Quarvel::AdTicketComponent>();
        ASSERT_NE(tickets, nullptr);
    }
    // Asks for the speed-up advert; counts what ran.
    bool Ask(bool doActionIfAdRemoved = true) {
        // The result is true only when the reward was paid inside the call. An advert that still
        // has to play returns false and counts later, as frames run.
        return Quarvel::AdViewComponentSystem::ShowRewarded(
            *view, "GetSpeedUpItemReward", [this] { ++successes; }, [this] { ++failures; }, doActionIfAdRemoved);
    }
    static Quarvel::EntityScene& Client() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    static Quarvel::UIComponent& Windows() { return *Client().GetComponent<Quarvel::UIComponent>(); }
    static bool NoticeShown() {
        return Quarvel::UIComponentSystem::IsWindowInVisible(Windows(), &Quarvel::UIAdNotReady::StaticType());
    }
    static bool Paused() {
        // Without a time component the game counts as not paused.
        return Quarvel::TimeScaleComponent::Instance != nullptr && Quarvel::TimeScaleComponent::Instance->isTimePause;
    }
    static int64_t UnscaledNow() {
        return Quarvel::ScaleTimerComponentSystem::GetNow(*Quarvel::TimeScaleComponent::Instance->UnscaleTimerComponent);
    }
    static Platform::Adverts& Adverts() { return Platform::Adverts::Instance(); }

    // Runs before each boot (extra registrations go here).
    std::function<void(Platform::Host&)> beforeBoot;
    TestSupport::HeadlessGame game;
    Quarvel::AdComponent* ad = nullptr;
    Quarvel::AdViewComponent* view = nullptr;
    Quarvel::AdTicketComponent* tickets = nullptr;
    int successes = 0, failures = 0;
};

} // namespace AdsTest
