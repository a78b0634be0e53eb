#pragma once
// A sub-stage's race scene on its stage's map: the two cars at the spawn point, the race manager
// of the track, and, while the race runs, the scenery travelling with the player's car, the
// ground pieces coming round, the finish line and the camera's final glide near the end.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "stages/StageEvents.h"

#include <vector>

namespace Quarvel {

class TrackRaceManager;
class Unit;

class SubStageView final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(SubStageView)

public:
    static constexpr const char* EnvironmentPath = "场景";
    static constexpr const char* FinalPointPath = "终点线";
    static constexpr const char* UnitSpawnPath = "UnitSpawnTrans";
    static constexpr const char* RaceManagerPath = "SimpleRaceManager";
    static constexpr const char* GroundsPath = "跑道/动画";
    static constexpr const char* StartGroundName = "起点";
    static constexpr float GroundSpacing = 200;
    static constexpr float GroundBehind = 100;
    static constexpr float FinalPointRest = 10;
    static constexpr float CameraFinalRest = 2;
    static constexpr float FinalPointBeforeEnd = 4;
    static constexpr float FinalHeight = 0.1f;
    static constexpr float FinalDepth = -5;
    static constexpr float CameraFinalSeconds = 3;
    static constexpr float AnimatorSpeedDivisor = 30;

    Platform::Handle<Platform::Node> templateObjTransform;
    Platform::Handle<Platform::Node> environmentTrans;
    Platform::Handle<Platform::Node> unitSpawnTrans;
    TrackRaceManager* trackRaceManager = nullptr; // lives on the map's object, which lives for the run
    Ref<Unit> playerUnit;
    bool isRaceStart = false;
    std::vector<Platform::Handle<Platform::Animator>> animators;
    Platform::Handle<Platform::Node> finalPoint;
    bool hasSetFinalPoint = false;
    bool hasSetCameraFinal = false;
    std::vector<Platform::Handle<Platform::Node>> grounds;
    std::vector<Platform::Vec3> groundPositions;
    int32_t curGroundIndex = 0;
    bool stopTime = false;
};

class SubStageViewSystem {
public:
    // Enters the stage's map, binds its nodes, places both cars and hands the race to the
    // track's manager. A map missing a node it needs fails the task, naming map and node.
    static KivTask<> Show(Ref<SubStageView> self, bool canPlayerControl);
    static KivTask<> LoadUnit(Ref<SubStageView> self);
    static void StartRace(SubStageView& self) { self.isRaceStart = true; }
    static void SetFinalPoint(SubStageView& self, float distance);
    static void SetCameraFinal(SubStageView& self, float distance);
    static void Hide(SubStageView& self);
    // One frame of the running race.
    static void Step(SubStageView& self);

    class SubStageViewUpdateSystem final : public UpdateSystem<SubStageView> {
    protected:
        void Update(SubStageView& self) override { Step(self); }
    };
    class SubStageViewDestroySystem final : public DestroySystem<SubStageView> {
    protected:
        void Destroy(SubStageView& self) override;
    };
};

class HideStageEventSubStageViewHide final : public AEvent<HideStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideStageEvent a) override;
};

} // namespace Quarvel
