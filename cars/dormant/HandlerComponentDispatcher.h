#pragma once
// A scene component holding the handler classes of one kind (those registered with attribute A)
// by short class name, and its systems: the awake system fills it and makes it the instance the
// loaders read, the destroy system clears both. Each kind names its own classes:
//
//     class SkillComponentDispatcher final : public HandlerComponentDispatcher<SkillComponentDispatcher> {
//         KIV_ENTITY(SkillComponentDispatcher)
//     };
//     class SkillComponentDispatcherSystem
//         : public HandlerComponentDispatcherSystem<SkillComponentDispatcher, SkillActionAttribute> {
//     public:
//         class SkillComponentDispatcherAwakeSystem final : public AwakeStep {};
//         class SkillComponentDispatcherDestroySystem final : public DestroyStep {};
//     };
#include "cars/dormant/HandlerClassRegistry.h"
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

#include <string>

namespace Quarvel {

template <class Self>
class HandlerComponentDispatcher : public Entity, public IAwake<>, public IDestroy {
    KIV_COMPONENT_OF(EntityScene)

public:
    // Set by the awake system; cleared when this component goes.
    inline static Self* Instance = nullptr;

    HandlerTypeDict typeDict;
};

template <class Dispatcher, class A>
class HandlerComponentDispatcherSystem {
public:
    static const ClassInfo* Get(const Dispatcher& self, const std::string& typeName) {
        return FindHandlerType(self.typeDict, typeName);
    }

protected:
    class AwakeStep : public AwakeSystem<Dispatcher> {
    protected:
        void Awake(Dispatcher& self) override {
            Dispatcher::Instance = &self;
            FillHandlerTypeDict<A>(self.typeDict, Dispatcher::StaticType().Name.c_str());
        }
    };
    class DestroyStep : public DestroySystem<Dispatcher> {
    protected:
        void Destroy(Dispatcher& self) override {
            self.typeDict.clear();
            if (Dispatcher::Instance == &self) Dispatcher::Instance = nullptr;
        }
    };
};

} // namespace Quarvel
