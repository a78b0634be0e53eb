/*
 * Holds the state changes of a single workshop and announces them on its domain scene. Awake
 * attaches the unlock component that IsUnlock, CanUnlock and Unlock read afterwards. Each change
 * is written before its event goes out, so a handler reading the workshop finds the new state.
 */
#include "cars/WorkShop.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/timers/WrapResetComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/EquipStoreComponent.h"
#include "cars/WorkShopComponent.h"
#include "cars/WorkShopEvents.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

template <class E>
void Publish(WorkShop& self, E e) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    // Without a scene or an event system the event is dropped, while the caller's state change
    // stays.
    if (scene != nullptr && events != nullptr) events->Publish(*scene, std::move(e));
}

} // namespace

const DocWorkShop& WorkShop::DocData() const { return ItemHelper::LoadedTables().TbWorkShop.Get(configId); }

bool WorkShopSystem::IsUnlock(const WorkShop& self) {
    const auto* flag = self.GetComponent<WrapUnlockComponent>();
    return flag != nullptr && flag->isUnlock;
}

bool WorkShopSystem::CanUnlock(const WorkShop& self) {
    const auto* flag = self.GetComponent<WrapUnlockComponent>();
    return flag != nullptr && WrapUnlockComponentSystem::CanUnlock(*flag);
}

bool WorkShopSystem::Unlock(WorkShop& self) {
    if (!CanUnlock(self)) return false;
    // The dereference relies on CanUnlock, which returns true only when this component exists.
    WrapUnlockComponentSystem::Unlock(*self.GetComponent<WrapUnlockComponent>(), true);
    // TryAdd leaves an entry already held under this configId. A workshop without such a parent is
    // still unlocked and announced.
    if (auto* parent = self.GetParent<WorkShopComponent>()) parent->unlockDict.TryAdd(self.configId, Ref<WorkShop>(self));
    Publish(self, WorkShopUnlockEvent{Ref<WorkShop>(self)});
    return true;
}

// Publishes on each call, even when the workshop is already shown.
void WorkShopSystem::Show(WorkShop& self) {
    self.isShow = true;
    Publish(self, ShowWorkShopEvent{Ref<WorkShop>(self)});
}

void WorkShopSystem::Hide(WorkShop& self) {
    self.isShow = false;
    Publish(self, HideWorkShopEvent{Ref<WorkShop>(self)});
}

void WorkShopSystem::WorkShopAwakeSystem::Awake(WorkShop& self, int32_t configId) {
    self.configId = configId;
    self.isShow = false;
    self.AddComponent<WrapUnlockComponent>();
    self.AddComponent<WrapResetComponent>();
    self.AddComponent<EquipStoreComponent>();
}

void WorkShopSystem::WorkShopDeserializeSystem::Deserialize(WorkShop& self) {
    // Saves from before the store carried none.
    EquipStoreComponentSystem::AddMissingStore(self);
}

} // namespace Quarvel
