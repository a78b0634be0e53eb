#pragma once
// From the loaded code to the first playable screen: builds the root scene, loads or creates the
// save, creates the client scene and changes to the current scene.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Save.h"

#include <cstdint>

namespace Quarvel {

class LoginHelper {
public:
    // The whole chain below the root scene: InitRootScene, then the client scene, then the
    // current scene "VorlaneScene" (Id 2, IdlePlay).
    static KivTask<> EnterGame(Ref<EntityScene> scene);
    // The root scene's tables, language, dynamic event bus and process-wide components, then the
    // save: the slot's file loaded, or a fresh save with its four root entities written at once.
    static KivTask<> InitRootScene(Ref<EntityScene> scene);
    // The client scene of zone 1, "Client".
    static EntityScene* InitClientScene(EntityScene& rootScene);

    // Adds a T to the scene and enters it into the save, unless the scene has one already.
    template <class T>
    static void CheckSaveEntity(EntityScene& scene, Save& save) {
        if (scene.GetComponent<T>() != nullptr) return;
        SaveSystem::AddEntity(save, *scene.AddComponent<T>());
    }

    // The entry object's default language (English without an entry object).
    static int32_t DefaultLanguage();

    static constexpr int32_t ClientZone = 1;
    static constexpr int64_t CurrentSceneId = 2;

private:
    static void LoadOrCreateSave(EntityScene& scene);
};

} // namespace Quarvel
