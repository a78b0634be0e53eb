/*
 * Awake builds the gate and adds a DynamicEventComponent, which stays on the component while the
 * prompt is pending. The feature sweep feeds its values through Check to Activate, and the call
 * that opens the gate goes on to Show, which takes that listener off and publishes RateShowEvent
 * on the client scene. A load puts the listener back as long as the gate is open and no answer is
 * recorded.
 */
#include "guides/RateComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DynamicEventComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "tables/Tables.h"

namespace Quarvel {

bool RateComponentSystem::Activate(RateComponent& self, int32_t condition) {
    if (!self.featureComponent || !WrapFeatureComponentSystem::ActivateOnCondition(*self.featureComponent, condition))
        return false;
    Show(self);
    return true;
}

bool RateComponentSystem::IsActivate(const RateComponent& self) {
    return self.featureComponent && WrapFeatureComponentSystem::IsActivate(*self.featureComponent);
}

// The listener is removed before the event goes out, so a handler of RateShowEvent already finds
// it gone. Without a client scene or an event system the event is dropped and not retried here.
void RateComponentSystem::Show(RateComponent& self) {
    // The rating flag is not asked: the gate's opening alone decides.
    if (self.GetComponent<DynamicEventComponent>() != nullptr) self.RemoveComponent<DynamicEventComponent>();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (client != nullptr && events != nullptr) events->Publish(*client, RateShowEvent{});
}

RateComponent* RateComponentSystem::Of(const EntityScene& clientScene) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
    return current == nullptr ? nullptr : current->GetComponent<RateComponent>();
}

void RateComponentSystem::RateComponentAwakeSystem::Awake(RateComponent& self) {
    const int32_t featureId = ItemHelper::LoadedTables().TbRateConfig.RateFeatureId;
    self.featureComponent = Ref<WrapFeatureComponent>(*self.AddComponent<WrapFeatureComponent>(featureId));
    self.AddComponent<DynamicEventComponent>();
}

void RateComponentSystem::RateComponentDeserializeSystem::Deserialize(RateComponent& self) {
    // Missing stats count as no answer, so an open gate still gets its listener back.
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    const bool answered = stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasRate);
    if (IsActivate(self) && !answered && self.GetComponent<DynamicEventComponent>() == nullptr) self.AddComponent<DynamicEventComponent>();
}

void RateFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (RateComponent* rate = RateComponentSystem::Of(sweep.clientScene)) RateComponentSystem::Activate(*rate, value);
}

} // namespace Quarvel
