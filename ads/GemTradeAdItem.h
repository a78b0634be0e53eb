#pragma once
// The gems-for-advert offer: claims left today, refilled at midnight, and a cool-down that each
// claim starts or lengthens. The claim never shows an advert: its callers have one watched first.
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

struct DocGemAd;

class GemTradeAdItem final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(GemTradeAdItem)

public:
    int32_t claimedRewardTimes = 0;         // claims LEFT today
    Ref<WrapRepeatedRestTimer> actionTimer; // the cool-down, its child; the saved member copy is dropped at load

    KIV_SAVED(2012, &GemTradeAdItem::componentsDB, &GemTradeAdItem::claimedRewardTimes, &GemTradeAdItem::childrenDB,
              &GemTradeAdItem::Id, &GemTradeAdItem::actionTimer)
};

struct StoreGemAdActionStartEvent {
    Ref<GemTradeAdItem> data;
};
struct StoreGemAdActionRepeatedEvent {
    Ref<GemTradeAdItem> data; // left empty
};
struct StoreGemAdActionStopEvent {
    Ref<GemTradeAdItem> data;
};
struct GemTradeAdItemClaimRewardEvent {};
struct GemTradeAdItemDailyTimesRefreshEvent {};

class GemTradeAdItemSystem {
public:
    // Throws std::out_of_range when the offer's row is absent.
    static const DocGemAd& DocData(const GemTradeAdItem& self);
    static bool CanClaimReward(const GemTradeAdItem& self) { return self.claimedRewardTimes > 0; }
    // False, with nothing changed, when no claim is left; otherwise one claim less, the cool-down
    // started or lengthened and the gems paid (the gem value stops at its cap).
    static bool ClaimReward(GemTradeAdItem& self);
    static int32_t GetRewardValue(const GemTradeAdItem& self);
    static bool HasTimer(const GemTradeAdItem& self);
    static int64_t GetRestTime(const GemTradeAdItem& self);
    // True only when the cool-down started; a running one grows by one length.
    static bool StartTimer(GemTradeAdItem& self);
    static void StopTimer(GemTradeAdItem& self);
    static void ResetRewardTimes(GemTradeAdItem& self);
    // After a load: a saved running cool-down goes on from its remaining time (play time only).
    static void ContinueActionTimer(GemTradeAdItem& self);

    class GemTradeAdItemAwakeSystem final : public AwakeSystem<GemTradeAdItem, int32_t> {
    protected:
        void Awake(GemTradeAdItem& self, int32_t configId) override;
    };
    class GemTradeAdItemDeserializeSystem final : public DeserializeSystem<GemTradeAdItem> {
    protected:
        void Deserialize(GemTradeAdItem& self) override;
    };
    class GemTradeAdItemDestroySystem final : public DestroySystem<GemTradeAdItem> {
    protected:
        void Destroy(GemTradeAdItem& self) override { self.actionTimer = {}; }
    };
};

class GemTradeAdItemStartTimer final : public ATimer<GemTradeAdItem> {
protected:
    void Run(GemTradeAdItem* self) override;
};

// The currency bar's add-gem button follows the cool-down's start and end.
class StoreGemAdActionStartEventUICurrencyBarRefresh final : public AEvent<StoreGemAdActionStartEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StoreGemAdActionStartEvent e) override;
};
class StoreGemAdActionStopEventUICurrencyBarRefresh final : public AEvent<StoreGemAdActionStopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StoreGemAdActionStopEvent e) override;
};

class DailyMidnightCycleEventGemTradeAdItemReset final : public AEvent<DailyMidnightCycleEvent> {
protected:
    KivTask<> Run(EntityScene& scene, DailyMidnightCycleEvent e) override;
};

} // namespace Quarvel
