#pragma once
// Watchers of numeric final values: classes registered with NumericWatcherAttribute, one object
// per attribute, called with every change of the key they watch.
//
//     class NumericWatcherGemRefresh final : public INumericWatcher {
//     public:
//         void Run(const NumericChange& change) override;
//     };
//     r.Attribute<NumericWatcherAttribute, NumericWatcherGemRefresh>(NumericType::Gem);
#include "blocks/values/NumericComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quarvel {

// Placed on a watcher class once per numeric key it watches.
class NumericWatcherAttribute : public BaseAttribute {
public:
    explicit NumericWatcherAttribute(int32_t numericType) : NumericType(numericType) {}
    int32_t NumericType;
};

class INumericWatcher : public Object {
public:
    virtual void Run(const NumericChange& change) = 0;
};

struct NumericWatcherInfo {
    std::unique_ptr<INumericWatcher> numericWatcher;
};

// Component of the client scene holding the watchers by key.
class NumericWatcherComponent final : public Entity, public IAwake<>, public ILoad, public IDestroy {
    KIV_ENTITY(NumericWatcherComponent)

public:
    // Set by the awake system; cleared when this component goes.
    inline static NumericWatcherComponent* Instance = nullptr;

    std::unordered_map<int32_t, std::vector<NumericWatcherInfo>> allWatchers;
};

class NumericWatcherComponentSystem {
public:
    // Rebuilds allWatchers from the classes carrying NumericWatcherAttribute, in registration
    // order. A marked class that is not an INumericWatcher fails with an invalid-cast error.
    static void Init(NumericWatcherComponent& self);
    // Calls the watchers of the change's key in order. A watcher that throws is logged and the
    // others still run.
    static void Run(NumericWatcherComponent& self, const NumericChange& change);

    class NumericWatcherComponentAwakeSystem final : public AwakeSystem<NumericWatcherComponent> {
    protected:
        void Awake(NumericWatcherComponent& self) override;
    };
    // Never dispatched: the framework runs no load systems.
    class NumericWatcherComponentLoadSystem final : public LoadSystem<NumericWatcherComponent> {
    protected:
        void Load(NumericWatcherComponent& self) override { Init(self); }
    };
    class NumericWatcherComponentDestroySystem final : public DestroySystem<NumericWatcherComponent> {
    protected:
        void Destroy(NumericWatcherComponent& self) override;
    };
};

// Routes every NumericChange to the watchers of its key.
class NumericChangeEventNotifyWatcher final : public AEvent<NumericChange> {
protected:
    KivTask<> Run(EntityScene& scene, NumericChange a) override;
};

} // namespace Quarvel
