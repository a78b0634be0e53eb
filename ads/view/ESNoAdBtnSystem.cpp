#include "ads/view/ESNoAdBtn.h"

#include "ads/AdComponent.h"
#include "ads/InGameStoreComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"

namespace Quarvel {

bool ESNoAdBtnSystem::ShouldShow(const ESNoAdBtn& self) {
    if (AdComponent::Instance == nullptr || !AdComponentSystem::IsInterstitialAdEnable(*AdComponent::Instance)) return false;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    const auto* store = client != nullptr ? client->GetComponent<InGameStoreComponent>() : nullptr;
    return store != nullptr && InGameStoreComponentSystem::IsActivate(*store);
}

void ESNoAdBtnSystem::Refresh(ESNoAdBtn& self) {
    const bool show = ShouldShow(self);
    if (self.uiTransform && self.uiTransform->ActiveSelf() != show) self.uiTransform->SetActive(show);
}

void ESNoAdBtnSystem::ShowWindow(ESNoAdBtn& self, Entity*) { Refresh(self); }

} // namespace Quarvel
