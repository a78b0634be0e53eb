#pragma once
// The idle world on screen: the current environment's map with its turning background, the car
// drifting at the car anchor, drift smoke, and the speed-up clip whose progress feeds the tap.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarvel {

class Unit;
class WorldComponent;

// On the current scene's world component; loads the world view and the income label.
class WorldComponentView final : public Entity {
    KIV_ENTITY(WorldComponentView)
    KIV_COMPONENT_OF(WorldComponent)
};

class WorldComponentViewSystem {
public:
    static KivTask<> Load(Ref<WorldComponentView> self);
};

class WorldView final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(WorldView)
    KIV_COMPONENT_OF(World)

public:
    Platform::Handle<Platform::Node> templateObjTransform;
    Platform::Handle<Platform::Animator> animator;
    std::string currentAnimName = "Init";
    Ref<IdleTapComponent> idleTapComponent;
    Platform::Handle<Platform::Animator> smokeAnimator1;
    Platform::Handle<Platform::Animator> smokeAnimator2;
    Platform::Handle<Platform::Animator> smokeAnimator;
    float smokeProgress = 0;
    Ref<World> data;
    Platform::Handle<Platform::Node> speedUpLine;
    Platform::Handle<Platform::Node> fire;
    bool isPlayAudio = false;
    bool isStart = false;
    Platform::Handle<Platform::Animator> idleAnim;

    // A clip list too short to switch, already logged.
    bool shortClipsLogged = false;

    // The speed-up clips of the world animator: 0 speeds up, 2 slows down; null when too short.
    const std::vector<std::string>* AnimNameList();
};

class WorldViewSystem {
public:
    static KivTask<> Load(Ref<WorldView> self);
    static KivTask<> Show(Ref<WorldView> self);
    static void Hide(WorldView& self);
    static void Start(WorldView& self, float speed);
    static void Stop(WorldView& self, bool fade);
    static void SpeedUp(WorldView& self);
    static void StopSpeedUp(WorldView& self);
    static void StartAudio(WorldView& self);
    static void StopAudio(WorldView& self, bool fade);
    static KivTask<> LoadFire(Ref<WorldView> self, Ref<Unit> unit);
    static void LoadLoopMap(WorldView& self);
    static void PlayInit(WorldView& self);
    static bool IsInit(const WorldView& self);
    static void PlayAnim(WorldView& self, const std::string& clip, float normalizedTime);
    static void PlayAnimationFromCurrentProgress(WorldView& self, const std::string& clip);
    static float GetAnimProgress(WorldView& self);
    static void SetAnimProgress(WorldView& self);
    // The view of the current world of the scene, or null.
    static WorldView* GetCurrent(const EntityScene& scene);

    class WorldViewUpdateSystem final : public UpdateSystem<WorldView> {
    protected:
        void Update(WorldView& self) override;
    };
    class WorldViewDestroySystem final : public DestroySystem<WorldView> {
    protected:
        void Destroy(WorldView& self) override;
    };

private:
    static KivTask<Platform::Node*> MapObject(Ref<WorldView> self);
    static void TakeCarAnimators(WorldView& self, Unit* car);
};

} // namespace Quarvel
