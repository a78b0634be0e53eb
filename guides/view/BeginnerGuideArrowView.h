#pragma once
// The guide's straight arrow: a pooled "ES_GuideArrow" a little way from its start node, turned
// towards its end node, hidden while the two are close. Distances are in pixels.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Object.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <utility>
#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class BeginnerGuideArrowView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(BeginnerGuideArrowView)

public:
    static constexpr const char* AssetKey = "ES_GuideArrow";
    static constexpr float LoadedDistance = 50.0f; // both distances once loaded

    Platform::Handle<Platform::Node> arrowSceneObject;
    Platform::Handle<Platform::Node> startTrans;
    Platform::Handle<Platform::Node> endTrans;
    bool hasTarget = false;
    float followDistance = 300.0f; // from the start towards the end
    float minDistance = 200.0f;    // closer than this the arrow hides
    Ref<SceneObjectPoolContainer> pool;
};

class BeginnerGuideArrowViewSystem {
public:
    static KivTask<> Load(Ref<BeginnerGuideArrowView> self, Platform::Node* parent);
    // Shows the arrow; it is drawn from the next frame on.
    static void SetTarget(BeginnerGuideArrowView& self, Platform::Node* startTrans, Platform::Node* endTrans);
    static void DrawArrow(BeginnerGuideArrowView& self);
    // The start and end nodes of the arrows and arrow lines shown now.
    static std::vector<std::pair<Platform::Node*, Platform::Node*>> Shown();

    class BeginnerGuideArrowViewAwakeSystem final : public AwakeSystem<BeginnerGuideArrowView> {
    protected:
        void Awake(BeginnerGuideArrowView& self) override;
    };

    class BeginnerGuideArrowViewUpdateSystem final : public UpdateSystem<BeginnerGuideArrowView> {
    protected:
        void Update(BeginnerGuideArrowView& self) override;
    };
    class BeginnerGuideArrowViewDestroySystem final : public DestroySystem<BeginnerGuideArrowView> {
    protected:
        void Destroy(BeginnerGuideArrowView& self) override;
    };
};

} // namespace Quarvel
