#pragma once
#include "core/EntityScene.h"
#include "core/SceneType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quarvel {

class SceneHelper {
public:
    // Builds (or finds) the current scene `sceneId` under the client scene with its gameplay
    // components, makes it the current scene and announces the change. Returns the current scene.
    static EntityScene* SceneChangeTo(EntityScene& clientScene, int64_t sceneId, std::string sceneName,
                                      SceneType sceneType);

    // Runs a saved component's query-or-create hook, when there is one, and records whether the
    // component `name` was loaded or created ("component WorldComponent: loaded").
    static void QueryOrCreate(const std::function<bool(EntityScene&)>& hook, EntityScene& scene, std::string_view name);

    // "id 2, name VorlaneScene, zone 1, type IdlePlay", for logs and the start-up trace.
    static std::string Describe(const EntityScene& scene);
    static const char* SceneTypeName(SceneType sceneType);
};

} // namespace Quarvel
