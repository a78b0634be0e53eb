#pragma once
// The slot machine and the tiny spin on the shipped data: a root scene with the tables (the
// symbol rows replaceable), the player's settings and the time scale; a client scene with its
// pool, resources and sound; a screen canvas to build the templates under. Frames are 1/64 s,
// exact in binary, so 160 frames are 2.5 s; host and game frames step together.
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
#include "guides/RegisterGuides.h"
#include "guides/view/SlotMachine.h"
#include "platform/AudioSource.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/CoreBoot.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace guidestest {

constexpr double Frame = 1.0 / 64;
constexpr int FramesPerSecond = 64;

// Symbol rows of one kind each, Index 0 to 4, weights chosen per test.
inline Quarvel::DocTigerMachine Symbol(int32_t id, int32_t index, Quarvel::TigerRewardType type) {
    Quarvel::DocTigerMachine row;
    row.Id = id;
    row.Index = index;
    row.RewardType = type;
    return row;
}

class GuidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Assets().SetRoot(TestSupport::DataDir());
        host.SetFrameDelta(Frame);
        Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
        keys = host.CreateNode("Global")->AddComponent<Quarvel::ResourcesReferenceContainer>();
        keys->Load(TestSupport::DataDir());
        TestSupport::BootCore([](Quarvel::TypeRegistry& r) {
            Quarvel::RegisterTime(r);
            Quarvel::RegisterSave(r);
            Quarvel::RegisterStartup(r);
            Quarvel::RegisterTables(r);
            Quarvel::RegisterUI(r);
            Quarvel::RegisterGuides(r);
        });
        Platform::AudioRecorder::Instance().Clear();
        Platform::AudioRecorder::Instance().SetRecording(true);
        root = Quarvel::Root::Instance()->EntityScene();
        auto* tables = root->AddComponent<Quarvel::TableConfigComponent>();
        tables->tables = Quarvel::TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
        tables->hasLoaded = true;
        root->AddComponent<Quarvel::SettingComponent>();
        timeScale = root->AddComponent<Quarvel::TimeScaleComponent>();
        auto* manager = root->AddComponent<Quarvel::ClientSceneManagerComponent>();
        client = Quarvel::EntitySceneFactory::CreateScene(1, Quarvel::SceneType::Client, "Client", manager).get();
        client->AddComponent<Quarvel::SceneObjectPoolContainer>();
        Quarvel::ResourcesComponentSystem::Init(*client->AddComponent<Quarvel::ResourcesComponent>(), keys);
        client->AddComponent<Quarvel::AudioViewComponent>();
        player = client->AddComponent<Quarvel::AudioPlayerViewComponent>();
        canvas = host.CreateNode("Canvas");
        canvas->AddComponent<Platform::Canvas>();
    }
    void TearDown() override {
        Platform::AudioRecorder::Instance().Clear();
        TestSupport::ShutdownCore();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            host.RunFrames(1);
            TestSupport::RunFrame();
        }
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * FramesPerSecond + 0.5)); }
    // A shipped widget template built under the canvas.
    Platform::Node* Build(const std::string& widget) {
        auto* asset = host.Assets().Load<Platform::Template>("ui/widgets/" + widget);
        return asset == nullptr ? nullptr : host.Assets().Instantiate(*asset, canvas);
    }
    int Errors() const { return log.Count(Platform::LogLevel::Error); }
    std::string ErrorText() const {
        std::string text;
        for (const auto& line : log.Lines())
            if (line.level == Platform::LogLevel::Error) text += line.text + "\n";
        return text;
    }
    // Sound events of clips whose path holds the name, and the host time of the last one.
    static size_t Sounds(Platform::AudioEvent event, const std::string& name, double* lastTime = nullptr) {
        size_t n = 0;
        for (const auto& e : Platform::AudioRecorder::Instance().Entries()) {
            if (e.event != event || e.clip.find(name) == std::string::npos) continue;
            ++n;
            if (lastTime != nullptr) *lastTime = e.time;
        }
        return n;
    }
    Quarvel::Ref<Quarvel::AudioPlayerViewComponent> Player() { return Quarvel::Ref<Quarvel::AudioPlayerViewComponent>(*player); }
    // The tables with these symbol rows in place of the shipped ones.
    static void UseSymbols(const std::vector<Quarvel::DocTigerMachine>& rows) {
        Quarvel::TableConfigComponent::Instance->tables = Quarvel::TableConfigHelper::CreateTables(
            TestSupport::ShippedAssetsWith("tbtigermachine", TestSupport::AssetOf(rows)));
    }
    const Quarvel::Tables& Tables() const { return *Quarvel::TableConfigComponent::Instance->tables; }

    Platform::LogCapture log;
    Platform::Host host;
    Quarvel::ResourcesReferenceContainer* keys = nullptr;
    Quarvel::EntityScene* root = nullptr;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
    Quarvel::AudioPlayerViewComponent* player = nullptr;
    Platform::Node* canvas = nullptr;
};

} // namespace guidestest
