/*
 * Holds a name-to-class table for skill actions on a scene component, with a static pointer to the
 * current one. Get reads the table of the dispatcher it is given and does not go through Instance,
 * and destroy empties the table.
 */
#pragma once
// The skill action classes, by short class name. Added to no scene by the game.
#include "cars/HandlerClassRegistry.h"
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

#include <string>

namespace Quarvel {

class SkillComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SkillComponentDispatcher)
    KIV_COMPONENT_OF(EntityScene)

public:
    inline static SkillComponentDispatcher* Instance = nullptr;

    HandlerTypeDict typeDict;
};

class SkillComponentDispatcherSystem {
public:
    static const ClassInfo* Get(const SkillComponentDispatcher& self, const std::string& typeName) {
        return FindHandlerType(self.typeDict, typeName);
    }

    class SkillComponentDispatcherAwakeSystem final : public AwakeSystem<SkillComponentDispatcher> {
    protected:
        void Awake(SkillComponentDispatcher& self) override;
    };
    class SkillComponentDispatcherDestroySystem final : public DestroySystem<SkillComponentDispatcher> {
    protected:
        void Destroy(SkillComponentDispatcher& self) override {
            self.typeDict.clear();
            // Another dispatcher may have become the instance by now; the check keeps this one's
            // end from clearing that pointer.
            if (SkillComponentDispatcher::Instance == &self) SkillComponentDispatcher::Instance = nullptr;
        }
    };
};

} // namespace Quarvel
