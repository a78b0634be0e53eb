/*
 * Registers the value and unlock classes of the blocks directly, and leaves items and timers to
 * two helper functions. Save formats have their own function, so they can be set up without a
 * TypeRegistry. RegisterBlocks calls it too.
 */
#include "blocks/RegisterBlocks.h"

#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "blocks/RegisterBlocksItems.h"
#include "blocks/RegisterBlocksTime.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/PackHelper.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterBlocksSaveFormats() {
    RegisterSaveClasses<NumericComponent, CurrencyComponent, WrapUnlockComponent, WrapFeatureComponent,
                        GameStatsComponent>();
    // These two calls are made again by RegisterBlocksItems and RegisterBlocksTime, so a full
    // registration passes their classes to RegisterSaveClasses twice.
    RegisterBlocksItemsSaveFormats();
    RegisterBlocksTimeSaveFormats();
}

void RegisterBlocks(TypeRegistry& r) {
    r.Entity<NumericComponent>();
    // Absent from the save list above: its watchers are created anew when it awakes.
    r.Entity<NumericWatcherComponent>();
    r.System<NumericWatcherComponentSystem::NumericWatcherComponentAwakeSystem>();
    r.System<NumericWatcherComponentSystem::NumericWatcherComponentLoadSystem>();
    r.System<NumericWatcherComponentSystem::NumericWatcherComponentDestroySystem>();
    // Forwards numeric changes to the component registered above, and throws when no instance of
    // it exists.
    r.Event<NumericChangeEventNotifyWatcher>();
    r.Entity<CurrencyComponent>();
    r.System<CurrencyComponentSystem::CurrencyComponentAwakeSystem>();
    r.System<CurrencyComponentSystem::CurrencyComponentDeserializeSystem>();
    r.Entity<WrapUnlockComponent>();
    r.Entity<WrapFeatureComponent>();
    r.System<WrapFeatureComponentSystem::WrapFeatureComponentAwakeSystem>();
    r.System<WrapFeatureComponentSystem::WrapFeatureComponentDeserializeSystem>();
    r.Entity<GameStatsComponent>();
    RegisterBlocksSaveFormats();
    RegisterBlocksItems(r);
    RegisterBlocksTime(r);
}

} // namespace Quarvel
