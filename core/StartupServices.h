#pragma once
// What the start-up chain calls in the folders above core. Core cannot include those folders, so
// the game fills these hooks before it boots (app/GameInstall.cpp); an empty hook is a subsystem
// that is not part of the build, and the chain skips its step.
#include "core/KivTask.h"
#include "core/Ref.h"

#include <cstdint>
#include <functional>

namespace Quarvel {

class EntityScene;

struct StartupServices {
    // Tables: adds the table component to the root scene and loads every table (completes
    // without suspending; a failure fails the task).
    std::function<KivTask<>(Ref<EntityScene> rootScene)> LoadTables;
    // Tables: the current language of the table component (an engine system-language number).
    std::function<void(int32_t language)> SwitchLanguage;
    // Tables: adds the language-change notice to the root scene.
    std::function<void(EntityScene& rootScene)> AddL10NEvent;
    // Building blocks: adds the numeric watcher dispatcher to the client scene.
    std::function<void(EntityScene& clientScene)> AddNumericWatcher;

    static StartupServices& Instance();
    // Empties every hook.
    static void Reset();
};

} // namespace Quarvel
