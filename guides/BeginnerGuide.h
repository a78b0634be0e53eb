#pragma once
// One beginner guide: a child of the player's guide component, saved with it, with its steps as
// children. It waits for a trigger, then runs its steps one after another from `currentId`.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/BeginnerGuideHandler.h"
#include "guides/BeginnerGuideStep.h"

#include <cstdint>
#include <memory>

namespace Quarvel {

class BeginnerGuideComponent;

class BeginnerGuide final : public Entity,
                            public IAwake<int32_t>,
                            public IDeserialize,
                            public IDestroy,
                            public ISerializeToEntity {
    KIV_ENTITY(BeginnerGuide)
    KIV_CHILD_OF(BeginnerGuideComponent)

public:
    int32_t configId = 0;
    int32_t currentId = 0; // the step row that is due
    bool isComplete = false;
    OrderedDict<int32_t, Ref<BeginnerGuideStep>> childDict; // by step row id; rebuilt at load
    std::unique_ptr<ABeginnerGuideHandler> handler;         // not saved
    std::shared_ptr<KivCancellationToken> cancellationToken; // of the running chain; not saved

    // The guide row of configId; null when the table has none.
    const DocBeginnerGuide* DocData() const;

    KIV_SAVED(9032, &BeginnerGuide::componentsDB, &BeginnerGuide::configId, &BeginnerGuide::childrenDB,
              &BeginnerGuide::Id, &BeginnerGuide::currentId, &BeginnerGuide::isComplete)
};

class BeginnerGuideSystem {
public:
    // Makes the handler and runs its load hook, unless the guide is complete.
    static void Load(BeginnerGuide& self);
    // A trigger's request to start: the chain starts when the handler agrees, and the guide
    // stops listening for triggers.
    static void Check(BeginnerGuide& self);
    // Runs the chain from currentId to its end.
    static KivTask<> StepStart(Ref<BeginnerGuide> self);
    static void Complete(BeginnerGuide& self);
    // Cancels the running chain, if any.
    static void Stop(BeginnerGuide& self);
    // The chain runs now.
    static bool IsRunning(const BeginnerGuide& self);

    class BeginnerGuideAwakeSystem final : public AwakeSystem<BeginnerGuide, int32_t> {
    protected:
        void Awake(BeginnerGuide& self, int32_t configId) override;
    };
    class BeginnerGuideDeserializeSystem final : public DeserializeSystem<BeginnerGuide> {
    protected:
        void Deserialize(BeginnerGuide& self) override;
    };
    class BeginnerGuideDestroySystem final : public DestroySystem<BeginnerGuide> {
    protected:
        void Destroy(BeginnerGuide& self) override;
    };

private:
    // Files the saved steps by the chain as the tables walk it now: a step whose row is gone is
    // dropped, a row added to the chain gets a new pending step, and a currentId that names no
    // step any more moves to the first unfinished one.
    static void Relink(BeginnerGuide& self, const DocBeginnerGuide& row);
    static void AddStep(BeginnerGuide& self, const DocBeginnerGuideStep& row);
};

} // namespace Quarvel
