#pragma once
// The helicopter over the chase: fetched from the pool when it arrives, flying in, then kept
// beside the player's car, and flying off at the finish.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class EscapeHelicopterView final : public Entity, public ILateUpdate, public IDestroy {
    KIV_ENTITY(EscapeHelicopterView)

public:
    Platform::Handle<Platform::Node> templateTransform;
    Platform::Handle<Platform::Node> player; // the player's car to keep beside
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::AudioSource> audioSource;
    Platform::Vec3 initPos{0, 9, -5};
    Platform::Vec3 currentPos{};
    bool follow = false;
};

class UnitEscapeHelicopterViewSystem {
public:
    static KivTask<> Load(Ref<EscapeHelicopterView> self, Platform::Node* parentTransform);
    static void PlayEnterAnim(EscapeHelicopterView& self);
    static void PlayExitAnim(EscapeHelicopterView& self);
    static void SetPosition(EscapeHelicopterView& self, float x, float y, float z);
    static void SetRotation(EscapeHelicopterView& self, float x, float y, float z);
    // Along with the car in x; its height and side stay at the spawn position plus the offset.
    static Platform::Vec3 FollowPosition(Platform::Vec3 spawn, Platform::Vec3 offset, float playerX);

    class EscapeHelicopterViewLateUpdateSystem final : public LateUpdateSystem<EscapeHelicopterView> {
    protected:
        void LateUpdate(EscapeHelicopterView& self) override;
    };
    class EscapeHelicopterViewDestroySystem final : public DestroySystem<EscapeHelicopterView> {
    protected:
        void Destroy(EscapeHelicopterView& self) override;
    };
};

} // namespace Quarvel
