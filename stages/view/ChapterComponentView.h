#pragma once
// The chapter map: entering it binds every chapter's node, bounds the camera by the map's box,
// and, while shown, shifts the scenery layer a third of the rig's travel for depth.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ChapterComponent;

class ChapterComponentView final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(ChapterComponentView)

public:
    static constexpr const char* ChaptersPath = "关卡";
    static constexpr const char* BoxPath = "相机限制";
    static constexpr const char* SceneryPath = "场景";
    // The layer moves one unit for this many of the rig.
    static constexpr float DepthDivisor = 3;

    Platform::Handle<Platform::Node> templateObjTransform;
    Ref<ChapterComponent> data;
    Platform::Handle<Platform::Node> map; // the scenery layer; none while the map is not shown
};

class ChapterComponentViewSystem {
public:
    // Builds the views of every chapter, stage and sub-stage; touches no scene object.
    static void Load(ChapterComponentView& self);
    static KivTask<> Show(Ref<ChapterComponentView> self);
    static void Hide(ChapterComponentView& self) { self.map.Reset(); }
    static void SetChild(ChapterComponentView& self);
    static void RefreshLine(ChapterComponentView& self);
    // The layer's place for the rig's position now.
    static void MoveScenery(ChapterComponentView& self);
    // Adds the view to the scene's chapter component and builds it.
    static void LoadOf(EntityScene& scene);

    class ChapterComponentViewUpdateSystem final : public UpdateSystem<ChapterComponentView> {
    protected:
        void Update(ChapterComponentView& self) override { MoveScenery(self); }
    };
    class ChapterComponentViewDestroySystem final : public DestroySystem<ChapterComponentView> {
    protected:
        void Destroy(ChapterComponentView& self) override;
    };
};

} // namespace Quarvel
