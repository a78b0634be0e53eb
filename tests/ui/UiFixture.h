#pragma once
// A platform host and the core with the presentation layer's classes, on the asset folder
// tests/ui/data: the entry object's key table on "/Global", and a ResourcesComponent on the root
// scene and on a second scene.
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/Ref.h"
#include "core/Root.h"
#include "core/TypeRegistry.h"
#include "platform/AssetCatalog.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/CoreBoot.h"
#include "support/TableAssets.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

inline std::string DataDir() { return TestSupport::SourceDir() + "/tests/ui/data"; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Assets().SetRoot(DataDir());
        host.SetFrameDelta(1.0 / 60);
        Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
        keys = host.CreateNode("Global")->AddComponent<Quarvel::ResourcesReferenceContainer>();
        keys->Load(DataDir());
        TestSupport::BootCore([this](Quarvel::TypeRegistry& r) { RegisterTypes(r); });
        scene = Quarvel::Root::Instance()->EntityScene();
        other = Quarvel::EntitySceneFactory::CreateScene(2, Quarvel::SceneType::Client, "Other", scene);
        resources = AddResources(*scene);
        otherResources = AddResources(*other);
    }
    void TearDown() override {
        other = nullptr;
        TestSupport::ShutdownCore();
    }

    // The classes the core is booted with.
    virtual void RegisterTypes(Quarvel::TypeRegistry& r) { Quarvel::RegisterUI(r); }

    Quarvel::ResourcesComponent* AddResources(Quarvel::EntityScene& s) {
        auto* r = s.AddComponent<Quarvel::ResourcesComponent>();
        Quarvel::ResourcesComponentSystem::Init(*r, keys);
        return r;
    }
    // Frames of the host and of the game, one after the other.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            host.RunFrames(1);
            TestSupport::RunFrame();
        }
    }
    Platform::AssetStore& Store() { return host.Assets(); }
    Platform::AssetCatalog& Catalog() { return host.Catalog(); }

    Platform::LogCapture log;
    Platform::Host host;
    Quarvel::ResourcesReferenceContainer* keys = nullptr;
    Quarvel::EntityScene* scene = nullptr;
    Quarvel::Ref<Quarvel::EntityScene> other;
    Quarvel::ResourcesComponent* resources = nullptr;
    Quarvel::ResourcesComponent* otherResources = nullptr;
};

} // namespace uitest
