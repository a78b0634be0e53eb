#pragma once
// The flying chest of a gift: enters from far below, hops between seven points of the upper
// screen half along bent paths, and flies away when its stay is over. A tap puts the gift's box
// on the first empty cell at once; the box's widget follows after the "Put" animation. The chest
// instance comes from the pool once and serves every appearance of its gift.
#include "ads/FlyingObjectComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGrid.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "platform/Tween.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quarvel {

class FlyingObjectView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(FlyingObjectView)

public:
    static constexpr float ZPos = 12;
    static constexpr float EnterSeconds = 5;
    static constexpr int64_t PutMilliseconds = 800;
    static constexpr int PathPoints = 5;

    Platform::Handle<Platform::Node> templateObjTransform;
    Platform::Handle<Platform::SkeletonGraphic> skeletonAnimation;
    std::shared_ptr<KivCancellationToken> cancellationToken;
    Ref<SceneObjectPoolContainer> pool;
    float animTime = 4;
    float waitTime = 3;
    float rewardDisappearTime = 15;
    Platform::Vec3 spawnPos{0, -1500, ZPos};
    Platform::Vec3 repeatPos{0, -1500, ZPos};
    Platform::Vec3 endPos{0, 0, ZPos};
    Platform::Tween moveTw;
    Platform::Tween repeatTw;
    double startTime = 0; // seconds of the unscaled clock at the first move
    bool isRecycle = true;
    int32_t dir = 1;
    int32_t randomIndex = 99;
    std::vector<Platform::Vec3> posList;
    std::vector<Platform::Vec3> movePath; // the points of the move under way (room kept)
    bool hasClick = false;
};

class FlyingObjectViewSystem {
public:
    static constexpr const char* WalkAnim = "Walk";
    static constexpr const char* PutAnim = "Put";

    static KivTask<> Load(Ref<FlyingObjectView> self, std::string templatePath);
    static void SetPoints(FlyingObjectView& self);
    // The seven hop points for a screen of w x h pixels, before the move into the parent.
    static std::vector<Platform::Vec2> ScreenPoints(float w, float h);
    static void Appear(FlyingObjectView& self);
    static void Reset(FlyingObjectView& self);
    static void RandomPos(FlyingObjectView& self);
    static void RepeatMove(FlyingObjectView& self);
    static std::vector<Platform::Vec3> GetMovePath(Platform::Vec3 start, Platform::Vec3 end, int count);
    // The same path, written over `path` (its room kept).
    static void GetMovePath(Platform::Vec3 start, Platform::Vec3 end, int count, std::vector<Platform::Vec3>& path);
    static float GetRandomLength(int index);
    static KivTask<> CoRepeatMove(Ref<FlyingObjectView> self);
    static KivTask<> Recycle(Ref<FlyingObjectView> self);
    static void RecycleMove(FlyingObjectView& self);
    static KivTask<> OnFlyButton(Ref<FlyingObjectView> self);
    // The first empty cell's row; otherwise the no-room notice opens and it is null.
    static MergeGrid* CheckMergeGrid(FlyingObjectView& self);
    static float PlayAnim(FlyingObjectView& self, const std::string& name, bool loop, float timeScale);
    static void PlayAnimAndHide(FlyingObjectView& self);
    static void Hide(FlyingObjectView& self);
    static void DoRecycle(FlyingObjectView& self);
    static void StopAnim(FlyingObjectView& self);
    // Seconds on the unscaled clock.
    static double Now();
    static FlyingObject* Gift(const FlyingObjectView& self);
    static void StartReappear(const FlyingObjectView& self);
    // The world is on screen.
    static bool WorldShown(const Entity& anyEntity);

    class FlyingObjectViewAwakeSystem final : public AwakeSystem<FlyingObjectView> {
    protected:
        void Awake(FlyingObjectView& self) override;
    };
    class FlyingObjectViewUpdateSystem final : public UpdateSystem<FlyingObjectView> {
    protected:
        void Update(FlyingObjectView& self) override;
    };
    class FlyingObjectViewDestroySystem final : public DestroySystem<FlyingObjectView> {
    protected:
        void Destroy(FlyingObjectView& self) override;
    };
};

class FlyingObjectActionRepeatEventObjectAppear final : public AEvent<FlyingObjectActionRepeatEvent> {
protected:
    KivTask<> Run(EntityScene& scene, FlyingObjectActionRepeatEvent a) override;
};

// Shows the box widget of the gift's cell on the merge window.
class FlyingObjectBoxEventEsBoxBtn final : public AEvent<FlyingObjectBoxEvent> {
protected:
    KivTask<> Run(EntityScene& scene, FlyingObjectBoxEvent a) override;
};

} // namespace Quarvel
