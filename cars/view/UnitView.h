#pragma once
// The player's car as the idle world and the workshop show it: the template taken from the
// scene-object pool, its skeletal view, the speed-up state, and the token of the animation chain
// now running. The newest animation always wins: every play cancels the token and stores a
// fresh one, and a chain goes on after its wait only while its token stands.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/TweenAnimation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quarvel {

struct DocAnim;

class UnitView final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(UnitView)
    KIV_COMPONENT_OF(Unit)

public:
    Platform::Handle<Platform::Node> templateTransform; // null until loaded, and without a template path
    bool isSpeedUp = false;
    std::shared_ptr<KivCancellationToken> kivCancellationToken; // of the chain now running
    // Counts the exhaust flashes: only the newest one hides the fire.
    int64_t fireSerial = 0;
    // Animation rows whose speed-up list was too short, already logged by this view.
    std::vector<int32_t> shortSpeedUpRows;
};

// The drift smokes and the body's sway, found once under the template.
class AnimationComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AnimationComponent)
    KIV_COMPONENT_OF(UnitView)

public:
    Platform::Handle<Platform::Animator> smokeAnimator1;
    Platform::Handle<Platform::Animator> smokeAnimator2;
    Platform::Handle<Platform::TweenAnimation> tweenAnimation;
};

class AnimationComponentSystem {
public:
    static constexpr const char* Smoke1Path = "漂移烟雾1";
    static constexpr const char* Smoke2Path = "漂移烟雾2";

    static void DoAnimRestart(AnimationComponent& self);

    class AnimationComponentAwakeSystem final : public AwakeSystem<AnimationComponent> {
    protected:
        void Awake(AnimationComponent& self) override;
    };
    class AnimationComponentDestroySystem final : public DestroySystem<AnimationComponent> {
    protected:
        void Destroy(AnimationComponent& self) override;
    };
};

class UnitViewSystem {
public:
    // Takes the unit row's template from the pool under the parent; nothing without a path.
    static KivTask<> Load(Ref<UnitView> self, Platform::Node* parentTransform);
    // Writes the unit; the view follows through the unit's change events.
    static void SetTransPosition(UnitView& self, Platform::Vec3 position);
    static void SetTransScale(UnitView& self, Platform::Vec3 scale);
    // Cancels the running chain, then plays; the length in seconds, 0 for an empty or unknown
    // name. Without a skeletal view: 0, and the token is left alone.
    static float PlayAnim(UnitView& self, const std::string& animName, float timeScale, bool isLoop);
    // Waits `seconds` on the scaled clock with the view's token, then loops `next` unless a newer
    // animation came meanwhile.
    static KivTask<> WaitThenPlay(Ref<UnitView> self, float seconds, std::string next);
    // Plays `first` once, then loops `next` after its length unless cut short.
    static KivTask<> PlayChain(Ref<UnitView> self, std::string first, std::string next);
    static void SpeedUp(UnitView& self);
    static void StopSpeedUp(UnitView& self);
    static void SetMix(UnitView& self, const std::string& toAim, float value);
    static void SetEmptyAnim(UnitView& self);
    static void Cancel(UnitView& self);
    static bool IsCancel(const UnitView& self);
    // The car's animation row, or null.
    static const DocAnim* GetAnim(const UnitView& self);
    // The speed-up list when it holds start, loop and end; a shorter one counts as empty and is
    // logged once per row.
    static const std::vector<std::string>* GetSpeedUpList(UnitView& self);

    class UnitViewUpdateSystem final : public UpdateSystem<UnitView> {
    protected:
        void Update(UnitView&) override {}
    };
    class UnitViewDestroySystem final : public DestroySystem<UnitView> {
    protected:
        void Destroy(UnitView& self) override;
    };

private:
    static KivTask<> SpeedUpAsync(Ref<UnitView> self);
    static KivTask<> StopSpeedUpAsync(Ref<UnitView> self);
};

} // namespace Quarvel
