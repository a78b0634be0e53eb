/*
 * Boots the game on the terminal front end and walks it into a chase, so that a test body starts
 * with the run's objects at hand. SetUp calls BeforeStart, boots, drops the boot's output, seeds
 * the random generator and then lets Enter open the chase window. The pointers Enter stores are
 * borrowed from the running game and checked for null, so a test body can use them directly.
 */
#pragma once
// The game in the terminal, taken through Go into the first chase level: the chase window open
// over the road, its countdown running.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/KivTask.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "escape/window/UIEscapeMatch.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "platform/AudioSource.h"
#include "support/TerminalGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace EscapeTest {

class ChaseHudFixture : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        BeforeStart();
        ASSERT_TRUE(Start());
        Take();
        // Seeded after the boot, so that random draws made while booting do not shift those of the
        // chase, and before Enter, so that entering starts from the same seed in each test.
        Quarvel::RandomGenerator::SetSeed(5);
        Platform::AudioRecorder::Instance().Clear();
        // A fatal assertion inside Enter only returns from Enter; this wrapper ends SetUp too, and
        // the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(Enter());
    }
    void TearDown() override { front.reset(); }
    // Whatever a test adds to the boot goes here.
    virtual void BeforeStart() {}

    void Enter() {
        using namespace Quarvel;
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        auto* chase = CurrentScenesComponentSystem::CurrentScene(*client)->GetComponent<CityEscapeComponent>();
        level = CityEscapeComponentSystem::GetCurrent(*chase);
        ASSERT_NE(level, nullptr);
        KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(Windows()), Ref<CityEscape>(*level));
        // Up to ten waits of 0.2 s, two seconds in all, for the entry to finish.
        for (int i = 0; i < 10 && !went.IsCompleted(); ++i) Wait("0.2");
        ASSERT_TRUE(went.IsCompleted() && went.GetResult());
        hud = UIComponentSystem::GetWindow<UICityEscape>(Windows());
        ASSERT_NE(hud, nullptr);
        view = UICityEscapeSystem::View(*hud);
        ASSERT_NE(view, nullptr);
        manager = CityEscapeViewSystem::Of(level)->cityEscapeManager.Get();
        ASSERT_NE(manager, nullptr);
    }
    Quarvel::UIComponent& Windows() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1)->GetComponent<Quarvel::UIComponent>(); }
    void Wait(const std::string& seconds) { ASSERT_TRUE(front->Execute("wait " + seconds).ok); }
    static bool Shown(const Platform::Node* node) { return node != nullptr && node->ActiveSelf(); }

    Quarvel::CityEscape* level = nullptr;
    Quarvel::UICityEscape* hud = nullptr;
    Quarvel::UICityEscapeViewComponent* view = nullptr;
    Quarvel::CityEscapeManager* manager = nullptr;
};

} // namespace EscapeTest
