#pragma once
// The chase view of a unit: its chase object from the pool, the car behaviour on that object and
// the animations the cars play on it.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/BaseCar.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/SortingGroup.h"

#include <memory>
#include <string>

namespace Quarvel {

struct DocAnim;
class OffScreenPointer;

class UnitEscapeView final : public Entity, public IAwake<>, public IDestroy, public IUpdate {
    KIV_ENTITY(UnitEscapeView)

public:
    Platform::Handle<Platform::Node> templateTransform; // none until loaded, or for no template
    Platform::Handle<BaseCar> car;                      // set by the manager; gone with the object
    std::shared_ptr<KivCancellationToken> animCancellationToken;
    Platform::Handle<Platform::Node> leftSmoke;
    Platform::Handle<Platform::Node> rightSmoke;
    Platform::Handle<Platform::Node> speedUpVfxTrans;
    Platform::Handle<Platform::Node> straightVfxTrans;
    float lastLaneChange = 0;
    Platform::Handle<OffScreenPointer> waypoint;
    Platform::Handle<Platform::SortingGroup> sortingGroup;
};

class UnitEscapeViewSystem {
public:
    // Fetches the unit's chase object from the scene's pool under the parent; a unit without a
    // chase template gets none.
    static KivTask<> Load(Ref<UnitEscapeView> self, Platform::Node* parent);
    // The car's name over it, on the object's canvas; nothing for a unit without a name.
    static void SetName(UnitEscapeView& self);
    static void SetPosition(UnitEscapeView& self, float x, float y, float z);
    static void SetRotation(UnitEscapeView& self, float x, float y, float z);
    static void SetCar(UnitEscapeView& self, BaseCar* car) { self.car = car; }
    static void SetActive(UnitEscapeView& self, bool flag);
    // The clip's length in seconds; 0 without a skeletal view or a name.
    static float PlayAnim(UnitEscapeView& self, const std::string& name, float timeScale, bool defaultMix, bool isLoop);
    static void Cancel(UnitEscapeView& self);
    static const DocAnim* GetUniAnim(const UnitEscapeView& self);
    static bool IsCancel(const UnitEscapeView& self);
    static void PlayRunAnim(UnitEscapeView& self);
    static void PlayLaneChangeAnim(UnitEscapeView& self, float v);
    static KivTask<> PlayLaneChangeReturnAnim(Ref<UnitEscapeView> self);
    static KivTask<> PlayApproachAnim(Ref<UnitEscapeView> self);
    // The police car's ram and the player's being rammed: the object's animator state for 250 ms.
    static KivTask<> Approach(Ref<UnitEscapeView> self);
    static KivTask<> BeApproach(Ref<UnitEscapeView> self);
    // The off-screen pointer's tip comes with the chase window; without it there is none.
    static void LoadTip(UnitEscapeView& self, int index, bool showName);
    static void DisposeTip(UnitEscapeView& self);
    static void SetSortingGroup(UnitEscapeView& self, int order);
    // Cars further along the road draw over the ones behind.
    static int DrawOrder(float x, float z);
    // Curve entry and exit: the drift clips, the boost effect swung to the curve's side and the
    // smokes. An entry cut short by a newer clip still ends in the drift run with its smoke.
    static KivTask<> PlayDriftAnim(Ref<UnitEscapeView> self, bool isRightCurve);
    static KivTask<> PlayDriftReturnAnim(Ref<UnitEscapeView> self, bool isRightCurve);

    class UnitEscapeViewAwakeSystem final : public AwakeSystem<UnitEscapeView> {
    protected:
        void Awake(UnitEscapeView& self) override;
    };
    class UnitEscapeViewUpdateSystem final : public UpdateSystem<UnitEscapeView> {
    protected:
        void Update(UnitEscapeView& self) override;
    };
    class UnitEscapeViewDestroySystem final : public DestroySystem<UnitEscapeView> {
    protected:
        void Destroy(UnitEscapeView& self) override;
    };

private:
    static KivTask<> Wait(Ref<UnitEscapeView> self, float seconds);
    static KivTask<> PlayAnimator(Ref<UnitEscapeView> self, std::string state);
};

} // namespace Quarvel
