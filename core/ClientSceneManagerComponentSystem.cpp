/*
 * Looks client scenes up through the static Instance, with the zone serving as the child Id, so a
 * lookup gives null while no manager is set.
 */
#include "core/ClientSceneManagerComponent.h"

#include "core/EntitySceneHelper.h"

namespace Quarvel {

EntityScene* ClientSceneManagerComponentSystem::Get(int zone) {
    ClientSceneManagerComponent* manager = ClientSceneManagerComponent::Instance;
    return manager == nullptr ? nullptr : manager->GetChild<EntityScene>(zone);
}

EntityScene* ClientSceneManagerComponentSystem::ClientScene(const Entity& entity) {
    return Get(EntitySceneHelper::DomainZone(entity));
}

void ClientSceneManagerComponentSystem::ClientSceneManagerComponentDestroySystem::Destroy(
    ClientSceneManagerComponent& self) {
    // A newer manager may have taken over the reference, and destroying an older one must not
    // clear it.
    if (ClientSceneManagerComponent::Instance == &self) ClientSceneManagerComponent::Instance = nullptr;
}

} // namespace Quarvel
