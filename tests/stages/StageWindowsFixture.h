/*
 * Gives tests direct handles on the booted game, so that they can set a state, press a button and
 * look at what is shown without a screen or input. A typical test opens the gate, sets the fuel,
 * opens a card, presses Go and runs frames before it checks the result. The handles are looked up
 * at each call and never kept, so they stay usable after a restart, while references a test took
 * earlier do not follow it. They dereference what they find, so the scene, window or component
 * must already exist.
 */
#pragma once
// The booted game with the stage windows at hand: the race gate, the fuel, the card's Go, a
// stand-in gear-shift window, and what the idle world shows.
#include "StagesTestSupport.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/AudioSource.h"
#include "stages/view/ESSelectStageBtn.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIGetGas.h"
#include "world/window/UIMain.h"

#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "platform/Adverts.h"
#include "race/window/UISecondaryPlay.h"
#include "platform/Analytics.h"

#include <memory>

namespace StagesTest {

using namespace Quarvel;

class StageWindowsTest : public StagesFixture {
protected:
    UIComponent& UI() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
    template <class W>
    bool Visible() { return UIComponentSystem::IsWindowInVisible(UI(), &W::StaticType()); }
    void OpenGate() { ChapterComponentSystem::Activate(Chapters(), 1'000'000); }
    // Runs frames until the task is done, for at most 600, which is ten seconds at 60 frames a
    // second. A task that hangs therefore gives false instead of blocking the run; check this
    // before reading the result.
    template <class T>
    bool Finish(KivTask<T>& task) {
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) game.RunFrames(1);
        return task.IsCompleted();
    }
    PetrolComponent& Fuel() { return *PetrolComponentSystem::GetMy(Current()); }
    GameStatsComponent& Stats() { return *UnitHelper::GetMyUnit(Current())->GetComponent<GameStatsComponent>(); }
    ESSelectStageBtn& RaceButton() { return *UIMainSystem::Find(Current())->View()->SelectStageBtn(); }
    // The stage window open on the chapter, its card filled.
    ESStageItem& OpenCard(int32_t chapterId) {
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(&UI()), &UIStage::StaticType(),
                                                                 Ref<Entity>(&ChapterOf(chapterId)));
        EXPECT_TRUE(Finish(shown));
        game.RunFrames(2);
        return *UIStageSystem::Card(*UIComponentSystem::GetWindow<UIStage>(UI()));
    }
    // Fires the button's own click event, so the listeners bound to it are tested too. It runs no
    // frames; what the click sets going needs frames from the caller.
    void Go(ESStageItem& card) {
        ESStageItemSystem::View(card)->ESGetBtn()->GetComponent<ESGetBtnViewComponent>()->E_GetButtonButton()->onClick.Invoke();
    }
    // The idle world needs both halves: its three windows up with no stage or loading window left
    // over them, and the world itself shown.
    void ExpectIdleWorld() {
        EXPECT_TRUE(Visible<UIMain>());
        EXPECT_TRUE(Visible<UIMerge>());
        EXPECT_TRUE(Visible<UICurrencyBar>());
        EXPECT_FALSE(Visible<UIStage>());
        EXPECT_FALSE(Visible<UIStageSelect>());
        EXPECT_FALSE(Visible<UIGameLoading>());
        EXPECT_TRUE(WorldComponentSystem::GetCurrent(Current())->isShow);
    }
    // A running total, so a test takes it before and after an action and compares the two.
    static size_t ButtonSounds() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"); }
};

} // namespace StagesTest
