#pragma once
// The petrol-for-advert offer: claims left today, refilled at midnight, and a cool-down that each
// claim starts or lengthens; the day's first claim pays double. The claim never shows an advert:
// its callers have one watched first.
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/AEvent.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocPetrolAd;

class PetrolTradeAdItem final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(PetrolTradeAdItem)

public:
    int32_t claimedRewardTimes = 0;         // claims LEFT today
    Ref<WrapRepeatedRestTimer> actionTimer; // the cool-down, its child; the saved member copy is dropped at load

    KIV_SAVED(2018, &PetrolTradeAdItem::componentsDB, &PetrolTradeAdItem::claimedRewardTimes, &PetrolTradeAdItem::childrenDB,
              &PetrolTradeAdItem::Id, &PetrolTradeAdItem::actionTimer)
};

struct StorePetrolAdActionStartEvent {
    Ref<PetrolTradeAdItem> data;
};
struct StorePetrolAdActionRepeatedEvent {
    Ref<PetrolTradeAdItem> data; // left empty
};
struct StorePetrolAdActionStopEvent {
    Ref<PetrolTradeAdItem> data;
};
struct PetrolTradeAdItemClaimRewardEvent {};
struct PetrolTradeAdItemDailyTimesRefreshEvent {};

class PetrolTradeAdItemSystem {
public:
    // Throws std::out_of_range when the offer's row is absent.
    static const DocPetrolAd& DocData(const PetrolTradeAdItem& self);
    static bool CanClaimReward(const PetrolTradeAdItem& self) { return self.claimedRewardTimes > 0; }
    // False, with nothing changed, when no claim is left; otherwise the amount of this moment goes
    // to the player's petrol, one claim less, and the cool-down starts or lengthens.
    static bool ClaimReward(PetrolTradeAdItem& self);
    // No claim since the last reset.
    static bool IsFirst(const PetrolTradeAdItem& self);
    static int32_t GetOriginRewardValue(const PetrolTradeAdItem& self);
    // Twice the base amount, saturated at the int32 range.
    static int32_t GetFirstTimeRewardValue(const PetrolTradeAdItem& self);
    static int32_t GetRewardValue(const PetrolTradeAdItem& self);
    static int32_t GetMaxTimes(const PetrolTradeAdItem& self);
    static bool HasTimer(const PetrolTradeAdItem& self);
    static int64_t GetRestTime(const PetrolTradeAdItem& self);
    // True only when the cool-down started; a running one grows by one length.
    static bool StartTimer(PetrolTradeAdItem& self);
    static void StopTimer(PetrolTradeAdItem& self);
    static void ResetRewardTimes(PetrolTradeAdItem& self);
    // After a load: a saved running cool-down goes on from its remaining time (play time only).
    static void ContinueActionTimer(PetrolTradeAdItem& self);

    class PetrolTradeAdItemAwakeSystem final : public AwakeSystem<PetrolTradeAdItem, int32_t> {
    protected:
        void Awake(PetrolTradeAdItem& self, int32_t configId) override;
    };
    class PetrolTradeAdItemDeserializeSystem final : public DeserializeSystem<PetrolTradeAdItem> {
    protected:
        void Deserialize(PetrolTradeAdItem& self) override;
    };
    class PetrolTradeAdItemDestroySystem final : public DestroySystem<PetrolTradeAdItem> {
    protected:
        void Destroy(PetrolTradeAdItem& self) override { self.actionTimer = {}; }
    };
};

class PetrolTradeAdItemStartTimer final : public ATimer<PetrolTradeAdItem> {
protected:
    void Run(PetrolTradeAdItem* self) override;
};

class DailyMidnightCycleEventPetrolTradeAdItemReset final : public AEvent<DailyMidnightCycleEvent> {
protected:
    KivTask<> Run(EntityScene& scene, DailyMidnightCycleEvent e) override;
};

} // namespace Quarvel
