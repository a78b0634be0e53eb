/*
 * Registers what a game save needs: the entity classes with their systems, the save timer, two
 * application event handlers and the save formats. RegisterSave does all of it and ends by calling
 * RegisterSaveFormats, which also works alone because it needs no registry.
 */
#include "core/RegisterSave.h"

#include "core/DBCollection.h"
#include "core/DBComponent.h"
#include "core/PlayerComponent.h"
#include "core/RoleComponent.h"
#include "core/Save.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SaveIOComponentHandlers.h"
#include "core/SettingComponent.h"
#include "core/TimeCycleComponent.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

// SaveComponent and SaveIOComponent are missing from this list: they are registered as entities
// below but get no save format.
void RegisterSaveFormats() {
    RegisterSaveClasses<Save, RoleComponent, TimeCycleComponent, SettingComponent, DBComponent, DBCollection,
                        PlayerComponent>();
}

void RegisterSave(TypeRegistry& r) {
    r.Entity<Save>();
    r.System<SaveSystem::SaveAwakeSystem>();
    r.Entity<SaveComponent>();
    r.System<SaveComponentSystem::SaveComponentAwakeSystem>();
    r.System<SaveComponentSystem::SaveComponentDestroySystem>();
    r.Entity<SaveIOComponent>();
    r.System<SaveIOComponentSystem::SaveIOComponentAwakeSystem>();
    r.System<SaveIOComponentSystem::SaveIOComponentDestroySystem>();
    r.Entity<DBComponent>();
    r.System<DBComponentSystem::DBComponentAwakeSystem>();
    r.System<DBComponentSystem::DBComponentDeserializeSystem>();
    r.System<DBComponentSystem::DBComponentDestroySystem>();
    r.Entity<DBCollection>();
    r.System<DBCollectionSystem::DBCollectionAwakeSystem>();
    r.Entity<RoleComponent>();
    r.System<RoleComponentSystem::RoleComponentAwakeSystem>();
    r.Entity<TimeCycleComponent>();
    r.Entity<SettingComponent>();
    r.System<SettingComponentSystem::SettingComponentAwakeSystem>();
    r.Entity<PlayerComponent>();
    // The timer class is registered under the key TimerInvokeType::SaveFile, while the two event
    // handlers below carry no key.
    r.Attribute<InvokeAttribute, SaveFileTimer>(TimerInvokeType::SaveFile);
    r.Attribute<EventAttribute, AppFocusEventSave>();
    r.Attribute<EventAttribute, AppPauseEventSave>();
    RegisterSaveFormats();
}

} // namespace Quarvel
