#pragma once
// The AI handler classes of the current scene, by short class name.
#include "cars/HandlerClassRegistry.h"
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

#include <string>

namespace Quarvel {

class UnitAIComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(UnitAIComponentDispatcher)
    KIV_COMPONENT_OF(EntityScene)

public:
    // Set by the awake system; cleared when this component goes.
    inline static UnitAIComponentDispatcher* Instance = nullptr;

    HandlerTypeDict typeDict;
};

class UnitAIComponentDispatcherSystem {
public:
    static const ClassInfo* Get(const UnitAIComponentDispatcher& self, const std::string& typeName) {
        return FindHandlerType(self.typeDict, typeName);
    }

    class UnitAIComponentDispatcherAwakeSystem final : public AwakeSystem<UnitAIComponentDispatcher> {
    protected:
        void Awake(UnitAIComponentDispatcher& self) override;
    };
    class UnitAIComponentDispatcherDestroySystem final : public DestroySystem<UnitAIComponentDispatcher> {
    protected:
        void Destroy(UnitAIComponentDispatcher& self) override {
            self.typeDict.clear();
            if (UnitAIComponentDispatcher::Instance == &self) UnitAIComponentDispatcher::Instance = nullptr;
        }
    };
};

} // namespace Quarvel
