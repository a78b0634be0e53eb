#pragma once
// The guides' pointing finger: a pooled "ES_GuideFinger" that stands on an anchor or follows a
// node every frame, plays the tap pulse authored in its object, moves to and fro along a path
// and can be mirrored. Widgets add it as a child, the guide's steps as a component, and dispose
// it to take it away. Until its object has arrived every call but Load does nothing.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class BeginnerGuideFingerView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(BeginnerGuideFingerView)

public:
    static constexpr const char* AssetKey = "ES_GuideFinger";

    Platform::Handle<Platform::Node> fingerSceneObject; // empty until Load has finished
    Platform::Tween movePath;                           // the path started by MoveBetween
    Platform::Handle<Platform::Node> followTransform;   // empty: it stays where it was put
    Ref<SceneObjectPoolContainer> pool;                 // where the object goes back
};

class BeginnerGuideFingerViewSystem {
public:
    static KivTask<> Load(Ref<BeginnerGuideFingerView> self, Platform::Node* parent, Platform::Node* follow);
    static void SetPos(BeginnerGuideFingerView& self, Platform::Node* target);
    static void SetFollow(BeginnerGuideFingerView& self, Platform::Node* target);
    static void PlayAnim(BeginnerGuideFingerView& self);
    // Pauses the pulse, unturns the animated object and ends the path move.
    static void StopAnim(BeginnerGuideFingerView& self);
    // Mirrored about the vertical axis (local yaw 180) or not (0).
    static void SetFlip(BeginnerGuideFingerView& self, bool right);
    static void SetActive(BeginnerGuideFingerView& self, bool active);
    // To and fro from start to end, 1 s a cycle, without end (isLoop is not read).
    static void MoveBetween(BeginnerGuideFingerView& self, Platform::Vec3 startPos, Platform::Vec3 endPos, bool isLoop);
    static void Hide(BeginnerGuideFingerView& self);
    // The finger objects shown now, loaded and active, in the order their views were made; a line
    // arrow's own finger is the line's.
    static std::vector<Platform::Node*> Shown();

    class BeginnerGuideFingerViewAwakeSystem final : public AwakeSystem<BeginnerGuideFingerView> {
    protected:
        void Awake(BeginnerGuideFingerView& self) override;
    };
    class BeginnerGuideFingerViewUpdateSystem final : public UpdateSystem<BeginnerGuideFingerView> {
    protected:
        void Update(BeginnerGuideFingerView& self) override;
    };
    class BeginnerGuideFingerViewDestroySystem final : public DestroySystem<BeginnerGuideFingerView> {
    protected:
        void Destroy(BeginnerGuideFingerView& self) override;
    };
};

} // namespace Quarvel
