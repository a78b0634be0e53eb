#pragma once
// The player's petrol: a count with a limit that grows with the petrol level, a refill
// count-down that adds one petrol per interval while the count is below the limit, and the
// experience that raises the level. The refill runs only once the petrol has been activated.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;
class WrapLevelComponent;
struct DocPetrolConfig;

class PetrolComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(PetrolComponent)

public:
    bool isActive = false;
    int32_t count = 0; // may stand above the limit: only the refill stops there
    Ref<WrapRepeatedRestTimer> coolDownTimer; // not saved; bound by awake and by the load

    const DocPetrolConfig& TbPetrolConfig() const;
    int32_t Limit() const;
    float TotalExp() const;

    KIV_SAVED(9064, &PetrolComponent::componentsDB, &PetrolComponent::isActive, &PetrolComponent::childrenDB,
              &PetrolComponent::Id, &PetrolComponent::count)
};

// Each published fire-and-forget in the petrol's scene.
struct PetrolActiveEvent {
    Ref<PetrolComponent> data;
};
struct PetrolStartTimerEvent {
    Ref<PetrolComponent> data;
};
struct PetrolStopTimerEvent {
    Ref<PetrolComponent> data; // left empty
};
struct PetrolChangeEvent {
    Ref<PetrolComponent> data;
};
struct PetrolUpgradeEvent {
    Ref<PetrolComponent> data;
};

class PetrolComponentSystem {
public:
    static void Active(PetrolComponent& self);
    static bool CanActive(const PetrolComponent& self) { return !self.isActive; }
    static bool IsActive(const PetrolComponent& self) { return self.isActive; }
    // False, with nothing changed, when less than `use` is held.
    static bool Use(PetrolComponent& self, int32_t use);
    static bool CanUse(const PetrolComponent& self, int32_t use) { return self.count >= use; }
    // Held at the largest int32 (and at 0 for a negative amount).
    static void AddPetrol(PetrolComponent& self, int32_t addValue);
    static void SetPetrol(PetrolComponent& self, int32_t value);
    static void AddExp(PetrolComponent& self, float exp);
    static void StartCoolDown(PetrolComponent& self);
    // One refill interval has ended.
    static void FinishCoolDown(PetrolComponent& self);
    static void StopAction(PetrolComponent& self);
    static bool HasCoolDown(const PetrolComponent& self);
    // Milliseconds left of the running refill, 0 when none runs.
    static int64_t RestTime(const PetrolComponent& self);

    // The petrol of the player unit found through any entity of the game, or null.
    static PetrolComponent* GetMy(const Entity& anyEntity);
    // Experience for the player of the scene; nothing without a player or petrol.
    static void AddExpToPlayer(const Entity& anyEntity, float exp);

    class PetrolComponentAwakeSystem final : public AwakeSystem<PetrolComponent> {
    protected:
        void Awake(PetrolComponent& self) override;
    };
    class PetrolComponentDeserializeSystem final : public DeserializeSystem<PetrolComponent> {
    protected:
        void Deserialize(PetrolComponent& self) override;
    };

private:
    static bool CanStartCoolDown(const PetrolComponent& self);
    static bool IsMax(const PetrolComponent& self) { return self.count >= self.Limit(); }
    static int64_t GetCoolDownTime(const PetrolComponent& self);
    static bool CanLevelUp(const WrapLevelComponent& level);
    static void DoLevelUp(PetrolComponent& self, WrapLevelComponent& level);
    // After a change from outside the refill: an idle refill starts when below the limit.
    static void ResumeRefill(PetrolComponent& self);
    static WrapLevelComponent& Level(PetrolComponent& self);
    static WrapRepeatedRestTimer& Timer(PetrolComponent& self);
};

// Each tick of the refill count-down.
class PetrolComponentCoolDownTimer final : public ATimer<PetrolComponent> {
protected:
    void Run(PetrolComponent* self) override;
};

} // namespace Quarvel
