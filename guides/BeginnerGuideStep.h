#pragma once
// One step of a beginner guide: a child of its guide, saved with it. Its handler, made from the
// row's `Script`, decides what the step shows and when its condition is met.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Systems.h"
#include "guides/BeginnerGuideHandler.h"

#include <cstdint>
#include <memory>

namespace Quarvel {

class BeginnerGuide;
class Unit;

class BeginnerGuideStep final : public Entity,
                                public IAwake<int32_t>,
                                public IDeserialize,
                                public ISerializeToEntity {
    KIV_ENTITY(BeginnerGuideStep)
    KIV_CHILD_OF(BeginnerGuide)

public:
    int32_t configId = 0;
    bool isComplete = false;
    std::unique_ptr<ABeginnerGuideStepHandler> handler; // not saved

    // The step row of configId; null when the table has none.
    const DocBeginnerGuideStep* DocData() const;

    KIV_SAVED(9033, &BeginnerGuideStep::componentsDB, &BeginnerGuideStep::configId, &BeginnerGuideStep::childrenDB,
              &BeginnerGuideStep::Id, &BeginnerGuideStep::isComplete)
};

class BeginnerGuideStepSystem {
public:
    // Makes the handler of the row's `Script`; a name without a step handler is logged.
    static void Load(BeginnerGuideStep& self);
    // True when the step is not complete and its handler's condition holds.
    static bool Check(BeginnerGuideStep& self);
    // Runs the step: its load hook, then its body. A step whose body ends by the token stays not
    // complete; a step without a handler or row fails the task.
    static KivTask<> Start(Ref<BeginnerGuideStep> self, std::shared_ptr<KivCancellationToken> token);
    static void Complete(BeginnerGuideStep& self);
    static void Reset(BeginnerGuideStep& self);

    // The player unit the step's guide belongs to; null when it is not on one.
    static Unit* GetUnit(const BeginnerGuideStep& self);
    // The row's parameter at `index`; a short list throws an error naming the step and the index.
    static int32_t Param(const BeginnerGuideStep& self, const DocBeginnerGuideStep& row, size_t index);
    // Notifies the client scene's wait that the step's condition holds.
    static void NotifyFinish(const BeginnerGuideStep& self);

    class BeginnerGuideStepAwakeSystem final : public AwakeSystem<BeginnerGuideStep, int32_t> {
    protected:
        void Awake(BeginnerGuideStep& self, int32_t configId) override;
    };
    class BeginnerGuideStepDeserializeSystem final : public DeserializeSystem<BeginnerGuideStep> {
    protected:
        void Deserialize(BeginnerGuideStep& self) override;
    };
};

} // namespace Quarvel
