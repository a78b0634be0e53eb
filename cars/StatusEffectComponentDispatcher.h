/*
 * Maps status effect handler names to their class information for one scene. The table belongs to
 * the component and is emptied when it is destroyed, while Instance is shared by all scenes and
 * names a single dispatcher at a time.
 */
#pragma once
// The status-effect handler classes, by short class name. Added to no scene by the game.
#include "cars/HandlerClassRegistry.h"
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

#include <string>

namespace Quarvel {

class StatusEffectComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(StatusEffectComponentDispatcher)
    KIV_COMPONENT_OF(EntityScene)

public:
    inline static StatusEffectComponentDispatcher* Instance = nullptr;

    HandlerTypeDict typeDict;
};

class StatusEffectComponentDispatcherSystem {
public:
    // Works on the dispatcher passed in, so a caller that starts from Instance has to check it for
    // null first.
    static const ClassInfo* Get(const StatusEffectComponentDispatcher& self, const std::string& typeName) {
        return FindHandlerType(self.typeDict, typeName);
    }

    class StatusEffectComponentDispatcherAwakeSystem final : public AwakeSystem<StatusEffectComponentDispatcher> {
    protected:
        void Awake(StatusEffectComponentDispatcher& self) override;
    };
    class StatusEffectComponentDispatcherDestroySystem final : public DestroySystem<StatusEffectComponentDispatcher> {
    protected:
        void Destroy(StatusEffectComponentDispatcher& self) override {
            self.typeDict.clear();
            // Cleared only if it still points here, so a newer dispatcher stays reachable.
            if (StatusEffectComponentDispatcher::Instance == &self) StatusEffectComponentDispatcher::Instance = nullptr;
        }
    };
};

} // namespace Quarvel
