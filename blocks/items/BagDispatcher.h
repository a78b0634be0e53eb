#pragma once
// The prop handlers of the current scene, one instance per class, by the class name that prop
// rows give in `Script`.
#include "blocks/items/BagPropHandlerAttribute.h"
#include "core/Entity.h"
#include "core/Systems.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Quarvel {

class ClassInfo;

class BagDispatcher final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(BagDispatcher)

public:
    // Set by the awake system; cleared when this component goes.
    inline static BagDispatcher* Instance = nullptr;

    std::unordered_map<std::string, const ClassInfo*> typeDict;
    // An entry is null when its class is not an ABagPropHandler.
    std::unordered_map<std::string, std::unique_ptr<ABagPropHandler>> handlers;
};

class BagDispatcherSystem {
public:
    // Rebuilds both maps from the classes carrying BagPropHandlerAttribute. Two classes under
    // one name throw a duplicate-key error and leave the maps empty.
    static void Init(BagDispatcher& self);
    static const ClassInfo* Get(const BagDispatcher& self, const std::string& typeName);
    static ABagPropHandler* GetHandler(const BagDispatcher& self, const std::string& typeName);
    // Makes the handler of a class in typeDict and enters it (null when the class is not a
    // handler, or not in typeDict).
    static ABagPropHandler* Create(BagDispatcher& self, const std::string& typeName);

    class BagDispatcherAwakeSystem final : public AwakeSystem<BagDispatcher> {
    protected:
        void Awake(BagDispatcher& self) override;
    };
    class BagDispatcherDestroySystem final : public DestroySystem<BagDispatcher> {
    protected:
        void Destroy(BagDispatcher& self) override;
    };
};

} // namespace Quarvel
