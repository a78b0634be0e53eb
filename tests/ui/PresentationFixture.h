/*
 * Boots the core and builds the scenes that the sound and resource tests run on, then hands the
 * tests plain pointers to the components. SetUp goes from host to core to root scene to client
 * scene, since each stage uses what the one before it made. Tests drive time with RunFrames and
 * read results from two places: the audio recorder, which is shared by the process, and the log
 * capture, which belongs to the fixture. TearDown resets the recorder and shuts the core down
 * while the host still exists.
 */
#pragma once
// The presentation services on the asset folder tests/ui/data: a root scene with the shipped
// tables, the player's settings and the time scale; a client scene with its pool, its resource
// back-end and the sound back-end and facade. Host and game frames step together.
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/RegisterSave.h"
#include "core/RegisterStartup.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/SettingComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TypeRegistry.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/CoreBoot.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

// Used both as the host's asset root and as the folder the key container loads, so the two see the
// same files.
inline std::string PresentationDataDir() { return TestSupport::SourceDir() + "/tests/ui/media"; }

class PresentationTest : public ::testing::Test {
protected:
    // Runs after construction, so the virtual RegisterMore called from here reaches a derived
    // fixture's override.
    void SetUp() override {
        host.Assets().SetRoot(PresentationDataDir());
        host.SetFrameDelta(1.0 / 60);
        Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
        // Made before the core boots because it is a host component, not an entity; the client's
        // ResourcesComponent is given it further down.
        keys = host.CreateNode("Global")->AddComponent<Quarvel::ResourcesReferenceContainer>();
        keys->Load(PresentationDataDir());
        // Classes are registered inside the boot callback, ahead of the first AddComponent on a
        // scene. RegisterMore comes last, after the shared registrations.
        TestSupport::BootCore([this](Quarvel::TypeRegistry& r) {
            Quarvel::RegisterTime(r);
            Quarvel::RegisterSave(r);
            Quarvel::RegisterStartup(r);
            Quarvel::RegisterTables(r);
            Quarvel::RegisterUI(r);
            RegisterMore(r);
        });
        // The recorder is a singleton, so plays recorded by an earlier test would otherwise be
        // counted in this one.
        Platform::AudioRecorder::Instance().Clear();
        Platform::AudioRecorder::Instance().SetRecording(true);
        root = Quarvel::Root::Instance()->EntityScene();
        auto* tables = root->AddComponent<Quarvel::TableConfigComponent>();
        tables->tables = Quarvel::TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
        // The tables are assigned directly here, so the flag is set by hand to match.
        tables->hasLoaded = true;
        settings = root->AddComponent<Quarvel::SettingComponent>();
        timeScale = root->AddComponent<Quarvel::TimeScaleComponent>();
        auto* manager = root->AddComponent<Quarvel::ClientSceneManagerComponent>();
        client = Quarvel::EntitySceneFactory::CreateScene(1, Quarvel::SceneType::Client, "Client", manager).get();
        pool = client->AddComponent<Quarvel::SceneObjectPoolContainer>();
        Quarvel::ResourcesComponentSystem::Init(*client->AddComponent<Quarvel::ResourcesComponent>(), keys);
        // Back-end before facade, as the client scene's set-up adds them.
        audio = client->AddComponent<Quarvel::AudioViewComponent>();
        player = client->AddComponent<Quarvel::AudioPlayerViewComponent>();
    }
    // The classes a test needs beyond the presentation layer's.
    virtual void RegisterMore(Quarvel::TypeRegistry&) {}
    // Recording is switched back on in case a test turned it off, and the list is emptied for the
    // next test. The scene pointers must not be used after ShutdownCore.
    void TearDown() override {
        Platform::AudioRecorder::Instance().SetRecording(true);
        Platform::AudioRecorder::Instance().Clear();
        TestSupport::ShutdownCore();
    }
    // Frames of the host and of the game, one after the other.
    void RunFrames(int n) {
        // RunFrames(3) gives host, game, host, game, host, game. At the delta of 1/60 set in
        // SetUp, 60 frames make one second of host time; zero or a negative count runs nothing.
        for (int i = 0; i < n; ++i) {
            host.RunFrames(1);
            TestSupport::RunFrame();
        }
    }
    // Dereferences the raw pointer, so it is valid only between SetUp and TearDown.
    Quarvel::Ref<Quarvel::AudioPlayerViewComponent> Player() { return Quarvel::Ref<Quarvel::AudioPlayerViewComponent>(*player); }
    Quarvel::Ref<Quarvel::AudioViewComponent> Audio() { return Quarvel::Ref<Quarvel::AudioViewComponent>(*audio); }
    // Warnings and errors logged so far.
    int Problems() const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.level != Platform::LogLevel::Info ? 1 : 0;
        return n;
    }
    static size_t Plays(const std::string& clip = "") { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, clip); }

    // Declared before the host, so it is constructed first and destroyed last, and covers the
    // host's whole lifetime.
    Platform::LogCapture log;
    Platform::Host host;
    Quarvel::ResourcesReferenceContainer* keys = nullptr;
    Quarvel::EntityScene* root = nullptr;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::SettingComponent* settings = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
    Quarvel::SceneObjectPoolContainer* pool = nullptr;
    Quarvel::AudioViewComponent* audio = nullptr;
    Quarvel::AudioPlayerViewComponent* player = nullptr;
};

} // namespace uitest
