#pragma once
// The player unit's beginner guides, one per guide row, each with its chain of steps.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/BeginnerGuide.h"

#include <cstdint>

namespace Quarvel {

class BeginnerGuideComponent final : public Entity,
                                     public IAwake<>,
                                     public IDeserialize,
                                     public IDestroy,
                                     public ISerializeToEntity {
    KIV_ENTITY(BeginnerGuideComponent)

public:
    OrderedDict<int32_t, Ref<BeginnerGuide>> childDict; // by guide row id; rebuilt at load

    KIV_SAVED(9031, &BeginnerGuideComponent::componentsDB, &BeginnerGuideComponent::childrenDB,
              &BeginnerGuideComponent::Id)
};

class BeginnerGuideComponentSystem {
public:
    static BeginnerGuide* Get(const BeginnerGuideComponent& self, int32_t configId);
    // True while a guide of the unit runs its chain (the board's draws may be overridden then).
    static bool IsRunning(const BeginnerGuideComponent& self);

    class BeginnerGuideComponentAwakeSystem final : public AwakeSystem<BeginnerGuideComponent> {
    protected:
        void Awake(BeginnerGuideComponent& self) override;
    };
    class BeginnerGuideComponentDeserializeSystem final : public DeserializeSystem<BeginnerGuideComponent> {
    protected:
        void Deserialize(BeginnerGuideComponent& self) override;
    };
    class BeginnerGuideComponentDestroySystem final : public DestroySystem<BeginnerGuideComponent> {
    protected:
        void Destroy(BeginnerGuideComponent& self) override;
    };
};

} // namespace Quarvel
