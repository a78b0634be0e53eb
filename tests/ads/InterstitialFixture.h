#pragma once
// The game booted headless with the interstitial pacing at hand: the gate, the loop, the idle
// speed-up and the view, the table row (changed only for the test's run), and seconds of frames
// on the fake clock.
#include "AdsFixture.h"

#include "ads/AdInterstitialComponent.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/view/AdInterstitialViewComponent.h"
#include "ads/window/UIAdInterstitialTip.h"
#include "ads/window/UIRest.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/CurrentScenesComponent.h"
#include "tables/Tables.h"
#include "ui/window/TouchEvents.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <optional>

namespace AdsTest {

class InterstitialFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        BindInterstitial();
        // The waits that the start-up's hidden windows began run out first.
        Seconds(2.1);
    }
    void TearDown() override {
        if (saved) Row() = *saved;
        AdsFixture::TearDown();
    }
    void BindInterstitial() {
        interstitial = ad->GetComponent<Quarvel::AdInterstitialComponent>();
        ASSERT_NE(interstitial, nullptr);
        loop = Quarvel::AdInterstitialComponentSystem::GetAdInterstitialLoop(*interstitial);
        ASSERT_NE(loop, nullptr);
        speedUp = Quarvel::AdInterstitialLoopComponentSystem::GetIdleSpeedUp(*loop);
        ASSERT_NE(speedUp, nullptr);
        pacing = Quarvel::AdInterstitialViewComponentSystem::Current();
        ASSERT_NE(pacing, nullptr);
    }
    // The loaded row, for a change that lasts this test (the next boot reloads the tables).
    Quarvel::DocAdConfig& Row() {
        auto& row = const_cast<Quarvel::DocAdConfig&>(
            static_cast<const Quarvel::DocAdConfig&>(Quarvel::ItemHelper::LoadedTables().TbAdConfig));
        if (!saved) saved = row;
        return row;
    }
    // Opens the gate as the feature sweep would, with the base-level sum of the table.
    bool OpenGate() { return Quarvel::AdInterstitialComponentSystem::Activate(*interstitial, 3); }
    // `n` seconds of frames at 1/60 s.
    void Seconds(double n) { game.RunFrames(static_cast<int>(n * 60 + 0.5)); }
    void Touch() { Quarvel::PublishInDomain(*ad, Quarvel::TouchFingerDownEvent{}); }
    int64_t Rest() const { return loop->spawnTimer->restTime; }
    bool Counting() const { return loop->spawnTimer->hasTimer; }
    Quarvel::World* World() {
        Quarvel::EntityScene* current = Quarvel::CurrentScenesComponentSystem::CurrentScene(Client());
        return current == nullptr ? nullptr : Quarvel::WorldComponentSystem::GetCurrent(*current);
    }
    template <class W>
    static bool Visible() {
        return Quarvel::UIComponentSystem::IsWindowInVisible(Windows(), &W::StaticType());
    }
    // The tip is on screen: its opening is its countdown, so it is not marked visible meanwhile.
    static bool TipShown() {
        const Quarvel::UIWindow* window = Quarvel::UIComponentSystem::GetWindow(Windows(), &Quarvel::UIAdInterstitialTip::StaticType());
        return window != nullptr && window->UITransform() != nullptr && window->UITransform()->ActiveInHierarchy() &&
               (window->isShowing || Visible<Quarvel::UIAdInterstitialTip>());
    }
    // Makes an interstitial due now, as the end of the count-down does.
    void Due() { Quarvel::AdInterstitialComponentSystem::Show(*interstitial); }

    Quarvel::AdInterstitialComponent* interstitial = nullptr;
    Quarvel::AdInterstitialLoopComponent* loop = nullptr;
    Quarvel::AdInterstitialLoopIdleSpeedUpComponent* speedUp = nullptr;
    Quarvel::AdInterstitialViewComponent* pacing = nullptr;
    std::optional<Quarvel::DocAdConfig> saved;
};

} // namespace AdsTest
