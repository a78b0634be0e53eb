#pragma once
// Views that want to know when a drag starts or stops: classes registered with
// DragDropWatcherAttribute, one object each, run with every DragDropArg in registration order.
//
//     r.Attribute<DragDropWatcherAttribute, DragDropWathcerUIMergeOnDragRefreshRecycleBin>();
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/UIOrderedMap.h"

#include <memory>
#include <string>

namespace Quarvel {

class DragDropWatcherAttribute : public BaseAttribute {};

class IDragDropWatcher : public Object {
public:
    virtual void Run(const DragDropArg& arg) = 0;
};

struct DragDropWatcherInfo {
    std::unique_ptr<IDragDropWatcher> watcher;
};

class DragDropWatcherComponent final : public Entity, public IAwake<>, public ILoad, public IDestroy {
    KIV_ENTITY(DragDropWatcherComponent)

public:
    inline static DragDropWatcherComponent* Instance = nullptr;

    // By the watcher's class name.
    UIOrderedMap<std::string, DragDropWatcherInfo> allWatchers;
};

class DragDropWatcherComponentSystem {
public:
    // A marked class that is not an IDragDropWatcher fails with an invalid-cast error.
    static void Init(DragDropWatcherComponent& self);
    // A watcher that throws is logged and the later ones still run.
    static void Run(DragDropWatcherComponent& self, const DragDropArg& arg);

    class DragDropWatcherComponentAwakeSystem final : public AwakeSystem<DragDropWatcherComponent> {
    protected:
        void Awake(DragDropWatcherComponent& self) override;
    };
    // Never dispatched: the framework runs no load systems.
    class DragDropWatcherComponentLoadSystem final : public LoadSystem<DragDropWatcherComponent> {
    protected:
        void Load(DragDropWatcherComponent& self) override { Init(self); }
    };
    class DragDropWatcherComponentDestroySystem final : public DestroySystem<DragDropWatcherComponent> {
    protected:
        void Destroy(DragDropWatcherComponent& self) override;
    };
};

class DragDropEventNotifyWatcher final : public AEvent<DragDropArg> {
protected:
    KivTask<> Run(EntityScene& scene, DragDropArg a) override;
};

} // namespace Quarvel
