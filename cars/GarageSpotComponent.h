#pragma once
// The player's garage spots: one per car body of the garage chain, the driven and the shown
// spot, and the Id of the player's one car unit. Saved with the player through the unit cache.
#include "blocks/values/OrderedDict.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/EntityMarkers.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "cars/EquipmentEvents.h"
#include "cars/GarageSpot.h"

#include <cstdint>

namespace Quarvel {

struct DocUnit;
class Unit;

// A record of its own beside the player's (IUnitCache), not inside the player's record.
class GarageSpotComponent final : public Entity, public IAwake<>, public IDeserialize, public IUnitCache {
    KIV_ENTITY(GarageSpotComponent)

public:
    int32_t currentSelectId = 0;
    int64_t unitId = 0;
    int32_t currentShowId = 0;                       // not saved; follows the selection
    OrderedDict<int32_t, Ref<GarageSpot>> childDict; // chain order; not saved
    OrderedDict<int32_t, Ref<GarageSpot>> unlockDict; // in unlock order; not saved

    KIV_SAVED(9011, &GarageSpotComponent::componentsDB, &GarageSpotComponent::currentSelectId,
              &GarageSpotComponent::childrenDB, &GarageSpotComponent::Id, &GarageSpotComponent::unitId)
};

struct GarageSpotSetCurrentEvent {
    Ref<GarageSpotComponent> data;
};
struct GarageSpotUnlockEvent {
    Ref<GarageSpot> data;
    Ref<GarageSpot> nextData; // always empty
};
struct GarageSpotActiveEvent {};

class GarageSpotComponentSystem {
public:
    static GarageSpot* Get(const GarageSpotComponent& self, int32_t configId);
    static GarageSpot* GetCurrentSelect(const GarageSpotComponent& self) { return Get(self, self.currentSelectId); }
    static GarageSpot* GetCurrentShow(const GarageSpotComponent& self) { return Get(self, self.currentShowId); }
    // The unit row of the shown spot; null when the shown spot is gone.
    static const DocUnit* GetCurSkinUnit(const GarageSpotComponent& self);
    // The shown spot's unit row when the unit is the player's garage car, else null.
    static const DocUnit* GetCurSkinUnitOf(const Unit& unit);
    // The car unit in the component's domain scene; null without one.
    static Unit* GetUnit(const GarageSpotComponent& self);
    static void SetCurrentSelect(GarageSpotComponent& self, GarageSpot& spot);
    static void SetCurrentShow(GarageSpotComponent& self, const GarageSpot& spot) { self.currentShowId = spot.configId; }
    static void SetDefault(GarageSpotComponent& self);
    static bool UnlockChild(GarageSpotComponent& self, GarageSpot& spot, bool isAd);
    static void UnlockFirstChild(GarageSpotComponent& self);
    static bool IsAllUnlock(const GarageSpotComponent& self);
    // Marks every spot whose level condition the car's weakest base part now meets.
    static void CheckCondition(GarageSpotComponent& self);
    // The garage gate; true only for the call that opened it.
    static bool Activate(GarageSpotComponent& self, int32_t condition);
    static bool IsActivate(const GarageSpotComponent& self);
    static int32_t GetUnlockLevel(const GarageSpotComponent& self);
    static Unit* CreateUnit(GarageSpotComponent& self);
    static void LoadUnit(GarageSpotComponent& self);

    class GarageSpotComponentAwakeSystem final : public AwakeSystem<GarageSpotComponent> {
    protected:
        void Awake(GarageSpotComponent& self) override;
    };
    class GarageSpotComponentDeserializeSystem final : public DeserializeSystem<GarageSpotComponent> {
    protected:
        void Deserialize(GarageSpotComponent& self) override;
    };

private:
    static GarageSpot* AddSpot(GarageSpotComponent& self, int32_t configId);
    static void MendLoadedSpots(GarageSpotComponent& self);
};

// A part merged onto or exchanged with a car slot may meet a spot's level condition.
class EquipmentSlotMergeEventLevelConditionCheck final : public AEvent<EquipmentSlotMergeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotMergeEvent a) override;
};
class EquipmentSlotExchangeEventLevelConditionCheck final : public AEvent<EquipmentSlotExchangeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotExchangeEvent a) override;
};

} // namespace Quarvel
