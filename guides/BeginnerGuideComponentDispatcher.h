#pragma once
// The registry of guide and step handlers on the client scene: one map from a handler's short
// class name (a row's `Script`) to its class, for guide and step handlers alike.
#include "core/Entity.h"
#include "core/Systems.h"
#include "guides/BeginnerGuideHandler.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quarvel {

class ClassInfo;

class BeginnerGuideComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(BeginnerGuideComponentDispatcher)

public:
    // Set by the awake system; cleared when this component goes.
    inline static BeginnerGuideComponentDispatcher* Instance = nullptr;

    std::unordered_map<std::string, const ClassInfo*> typeDict;
};

class BeginnerGuideComponentDispatcherSystem {
public:
    // Fills the map with the guide handlers, then the step handlers. A name that is taken already
    // throws: the classes entered before it stay.
    static void OnAwake(BeginnerGuideComponentDispatcher& self);
    static const ClassInfo* Get(const BeginnerGuideComponentDispatcher& self, const std::string& name);
    // The registered names, sorted.
    static std::vector<std::string> Names(const BeginnerGuideComponentDispatcher& self);

    // A new handler of that name from the live registry; null when there is none of that kind.
    static std::unique_ptr<ABeginnerGuideHandler> NewGuideHandler(const std::string& name);
    static std::unique_ptr<ABeginnerGuideStepHandler> NewStepHandler(const std::string& name);

    class BeginnerGuideComponentDispatcherAwakeSystem final : public AwakeSystem<BeginnerGuideComponentDispatcher> {
    protected:
        void Awake(BeginnerGuideComponentDispatcher& self) override;
    };
    class BeginnerGuideComponentDispatcherDestroySystem final : public DestroySystem<BeginnerGuideComponentDispatcher> {
    protected:
        void Destroy(BeginnerGuideComponentDispatcher& self) override;
    };
};

} // namespace Quarvel
