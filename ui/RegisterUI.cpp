#include "ui/RegisterUI.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/AssetCatalogComponent.h"
#include "ui/AudioFader.h"
#include "ui/AudioPlayerViewComponent.h"
#include "ui/AudioViewComponent.h"
#include "ui/BehaviourPoolObject.h"
#include "ui/DeviceControl.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputControl.h"
#include "ui/InputViewComponent.h"
#include "ui/ManagedAsset.h"
#include "ui/PhysicsViewComponent.h"
#include "ui/ResourcesComponent.h"
#include "ui/ResourcesReferenceContainer.h"
#include "ui/SceneObjectComponent.h"
#include "ui/SceneObjectLoadComponent.h"
#include "ui/SceneObjectPoolContainer.h"
#include "ui/SceneObjectRefContainer.h"
#include "ui/SceneObjectRefPool.h"
#include "ui/ShowCityEscapeEventPlayBGM.h"
#include "ui/ShowRaceEventPlayBGM.h"
#include "ui/ShowStageEventPlayBGM.h"
#include "ui/SkeletonViewComponent.h"
#include "ui/VibrationViewComponent.h"

namespace Quarvel {

void RegisterUI(TypeRegistry& r) {
    r.Entity<ResourcesComponent>();
    r.Entity<AssetCatalogComponent>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentAwakeSystem>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentDestroySystem>();
    r.Entity<SceneObjectPoolContainer>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerAwakeSystem>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerDestroySystem>();
    r.Entity<SceneObjectComponent>();
    r.System<SceneObjectComponentSystem::SceneObjectComponentDestroySystem>();
    r.Entity<SceneObjectLoadComponent>();
    r.System<SceneObjectLoadComponentSystem::SceneObjectLoadComponentDestroySystem>();
    r.Entity<SceneObjectUnloadComponent>();
    r.System<SceneObjectUnloadComponentSystem::SceneObjectUnloadComponentDestroySystem>();
    r.Entity<AudioViewComponent>();
    r.System<AudioViewComponentSystem::AudioViewComponentAwakeSystem>();
    r.Entity<AudioPlayerViewComponent>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentAwakeSystem>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentDestroySystem>();
    r.Event<ShowRaceEventPlayBGM>();
    r.Event<ShowStageEventPlayBGM>();
    r.Event<ShowCityEscapeEventPlayBGM>();
    r.Entity<DeviceViewComponent>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentAwakeSystem>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentDestroySystem>();
    r.Entity<InputViewComponent>();
    r.System<InputViewComponentSystem::InputViewComponentAwakeSystem>();
    r.Entity<VibrationViewComponent>();
    r.Entity<PhysicsViewComponent>();
    r.System<PhysicsViewComponentSystem::PhysicsViewComponentAwakeSystem>();
    r.Entity<SkeletonViewComponent>();
}

void RegisterUIComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ResourcesReferenceContainer>("ResourcesReferenceContainer");
    registry.Register<ManagedAsset>("ManagedAsset").Field("IsFromAssetCatalog", &ManagedAsset::IsFromAssetCatalog);
    registry.Register<BehaviourPoolObject>("BehaviourPoolObject").Field("Key", &BehaviourPoolObject::Key).Field("IsPooled", &BehaviourPoolObject::IsPooled);
    registry.Register<SceneObjectRefContainer>("SceneObjectRefContainer").Field("keys", &SceneObjectRefContainer::keys);
    registry.Register<SceneObjectRefPool>("SceneObjectRefPool").Field("keys", &SceneObjectRefPool::keys);
    registry.Register<DeviceControl>("DeviceControl");
    registry.Register<InputControl>("InputControl");
    registry.Register<AudioFader>("AudioFader")
        .Field("fadeSpeed", &AudioFader::fadeSpeed)
        .Field("maxVolume", &AudioFader::maxVolume)
        .Field("interFade", &AudioFader::interFade);
}

} // namespace Quarvel
