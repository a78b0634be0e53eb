#pragma once
// The chapters of the current scene: the tree of chapters, stages and sub-stages built from the
// three chains of the tables, the race gate and the venue card.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/OrderedDict.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "stages/Chapter.h"
#include "stages/SubStage.h"

#include <cstdint>

namespace Quarvel {

class Stage;
class WrapFeatureComponent;

class ChapterComponent final : public Entity,
                               public IAwake<>,
                               public IDeserialize,
                               public IDestroy,
                               public ISerializeToEntity {
    KIV_ENTITY(ChapterComponent)

public:
    int32_t currentChapterId = 0;
    OrderedDict<int32_t, Ref<Chapter>> childDict;           // chain order; not saved
    OrderedDict<int32_t, Ref<SubStage>> completedChildDict; // by row id; not saved
    OrderedDict<int64_t, Ref<SubStage>> subStageDict;       // by entity Id; not saved
    Ref<WrapRepeatedRestTimer> venueCardTimer;              // a saved child
    OrderedHashSet<int32_t> loggedNoNovice;                 // chapters already logged as open without a Novice stage

    KIV_SAVED(9057, &ChapterComponent::componentsDB, &ChapterComponent::currentChapterId, &ChapterComponent::childrenDB,
              &ChapterComponent::Id)
};

class ChapterComponentSystem {
public:
    // Opens the race gate when `condition` reaches the gate row's first parameter; true only for
    // the call that opened it, which publishes ActiveChapterComponentEvent.
    static bool Activate(ChapterComponent& self, int32_t condition);
    static bool IsActive(const ChapterComponent& self);
    static WrapFeatureComponent* GetFeature(const ChapterComponent& self);
    static Chapter* Get(const ChapterComponent& self, int32_t configId);
    static Chapter* GetCurrent(const ChapterComponent& self);
    static SubStage* GetCurrentSubStage(const ChapterComponent& self);
    // An id that names no chapter of the tree is ignored with a warning.
    static void SetSelectChapter(ChapterComponent& self, int32_t id);
    static SubStage* GetSubStage(const ChapterComponent& self, int64_t entityId);
    static void AddSubStageDict(ChapterComponent& self, SubStage& subStage);
    static void AddCompleteSubStageDict(ChapterComponent& self, SubStage& subStage);
    // The open stage whose cool-down ends first; null as soon as an open stage is ready, and when
    // none cools down. Asked every frame: it allocates nothing.
    static Stage* GetMinCooldownStage(const ChapterComponent& self);
    // Starts the venue card or lengthens the running one; true when it took the time.
    static bool StartAction(ChapterComponent& self, int64_t duration);
    static void FinishAction(ChapterComponent& self);
    static bool HasVenueCard(const ChapterComponent& self);
    static void FinishCoolDownTimer(ChapterComponent& self);
    // After a load: resumes every running cool-down and the venue card where they stood.
    static void ContinueCoolDownTimer(ChapterComponent& self);

    class ChapterComponentAwakeSystem final : public AwakeSystem<ChapterComponent> {
    protected:
        void Awake(ChapterComponent& self) override;
    };
    class ChapterComponentDeserializeSystem final : public DeserializeSystem<ChapterComponent> {
    protected:
        void Deserialize(ChapterComponent& self) override;
    };
    class ChapterComponentDestroySystem final : public DestroySystem<ChapterComponent> {
    protected:
        void Destroy(ChapterComponent& self) override;
    };
};

// Each tick of the venue card.
class ChapterComponentCoolDownTimer final : public ATimer<ChapterComponent> {
protected:
    void Run(ChapterComponent* self) override;
};

// The owner of the race gate in the feature sweep.
class ChapterFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

class ChapterHelper {
public:
    // The ChapterComponent of the entity's current scene, or null.
    static ChapterComponent* GetChapterComponent(const Entity& anyEntity);
};

} // namespace Quarvel
