#pragma once
// The guide's line arrow: a pooled "ES_GuideArrowLine" sprite stretched from a start node to an
// end node, with a finger of its own sliding from start to end over and over, each slide to where
// the end is when it begins. The sprite is drawn at half scale: a height of twice the distance
// covers it. Distances are in pixels.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/assets/SceneObjectPoolContainer.h"

namespace Quarvel {

class BeginnerGuideArrowLineView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(BeginnerGuideArrowLineView)

public:
    static constexpr const char* AssetKey = "ES_GuideArrowLine";
    // Farther apart than this the line shows no sprite; no line across a screen comes near it.
    static constexpr float MaxDistance = 50000.0f;

    Platform::Handle<Platform::Node> arrowSceneObject;
    Platform::Handle<Platform::RectTransform> spriteRenderer; // the sprite's drawn size
    Platform::Vec2 orgSize{};
    Platform::Handle<Platform::Node> startTrans;
    Platform::Handle<Platform::Node> endTrans;
    bool hasTarget = false;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    Ref<SceneObjectPoolContainer> pool;
};

class beginnerGuideArrowLineViewSystem {
public:
    static KivTask<> Load(Ref<BeginnerGuideArrowLineView> self, Platform::Node* parent);
    // Shows the line and starts its finger. A view takes its targets once; a second call is
    // refused with an error.
    static void SetTarget(BeginnerGuideArrowLineView& self, Platform::Node* startTrans, Platform::Node* endTrans);
    static KivTask<> ShowGuide(Ref<BeginnerGuideArrowLineView> self);
    // One slide of the finger from the start to where the end is now; the next follows it.
    static void MoveFinger(BeginnerGuideArrowLineView& self);
    static void DrawArrow(BeginnerGuideArrowLineView& self);

    class BeginnerGuideArrowLineViewAwakeSystem final : public AwakeSystem<BeginnerGuideArrowLineView> {
    protected:
        void Awake(BeginnerGuideArrowLineView& self) override;
    };

    class BeginnerGuideArrowLineViewUpdateSystem final : public UpdateSystem<BeginnerGuideArrowLineView> {
    protected:
        void Update(BeginnerGuideArrowLineView& self) override;
    };
    class BeginnerGuideArrowLineViewDestroySystem final : public DestroySystem<BeginnerGuideArrowLineView> {
    protected:
        void Destroy(BeginnerGuideArrowLineView& self) override;
    };
};

} // namespace Quarvel
