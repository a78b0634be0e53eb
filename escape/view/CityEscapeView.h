#pragma once
// The chase scene of a level: its map and cars set up, the start runway while the player is near
// the start, the finish line placed once near the end, the scenery following the player's car and
// scrolling with its speed, the curve clips of scenery and cars, the helicopter overhead, and all
// of it torn down again at the hide.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "escape/ScoreType.h"
#include "escape/view/EscapeRunSetup.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class CityEscape;
class CityEscapeManager;
class EscapeSpeedGroupBehaviour;
class Unit;

class CityEscapeView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(CityEscapeView)

public:
    Platform::Handle<Platform::Node> templateObjTransform;
    Platform::Handle<Platform::Node> environmentTrans;   // "场景"
    Platform::Handle<Platform::Node> unitSpawnTrans;     // "UnitSpawnTrans"
    Platform::Handle<Platform::Node> finalPoint;         // "终点/终点线"
    Platform::Handle<Platform::Node> startPoint;         // "起点"
    Platform::Handle<Platform::Node> gudingPaodaoTrans;  // "起点/固定跑道"
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<EscapeSpeedGroupBehaviour> speedMono;
    Platform::Handle<CityEscapeManager> cityEscapeManager;
    WeakRef<Unit> playerUnit;
    // The police unit of this run only: a later hide must not take an earlier run's view.
    WeakRef<Unit> enemyUnit;
    EscapeRun run;
    float HelicopterAppearPercent = 0;
    float PoliceAppearPercent = 0;
    bool isRaceStart = false;
    bool isLoadHelicopter = false;
    bool isLoadPolice = false;
    bool hasSetFinalPoint = false;
};

class CityEscapeViewSystem {
public:
    static constexpr float RunwayDistance = 50;
    static constexpr float FinalPointLead = 10; // metres left when the finish line is placed
    static constexpr float FinalPointShort = 4; // the line stands this far short of the goal

    // The level's view, or null.
    static CityEscapeView* Of(CityEscape* level);
    static CityEscapeView* Of(const CityEscapeManager* manager);

    // False, with the reason logged, when the map or a car could not be set up.
    static KivTask<bool> Show(Ref<CityEscapeView> self);
    static void StartRace(CityEscapeView& self) { self.isRaceStart = true; }
    static void FinishRace(CityEscapeView& self);
    static void Hide(CityEscapeView& self);
    static void SetFinalPoint(CityEscapeView& self, float distance);
    static void SetAnimMeshSpeed(CityEscapeView& self, float speed);
    static float GetAnimTime(const CityEscapeView& self, const std::string& clipName);
    static void LoadHelicopter(CityEscapeView& self);
    static void RemoveHelicopter(CityEscapeView& self);
    // The police car's view is in: remembered for the hide, with its tip.
    static void PoliceLoaded(CityEscapeView& self, Unit& police);
    static void UnitPlayDriftAnim(CityEscapeView& self, bool isRightCurve);
    static void UnitPlayDriftReturnAnim(CityEscapeView& self, bool isRightCurve);
    // One frame of the running chase.
    static void Tick(CityEscapeView& self);
    // The running chase wins at once; false when no chase of the level runs.
    static bool Skip(CityEscape& level);
    // After the finish: the idle world again, through the guarded screen switch, once the
    // finish has been seen for a moment. The result window takes this place when it comes.
    static KivTask<> AfterFinish(Ref<CityEscape> level);
    // Whether the client's windows hold the chase result window (which then leads back).
    static bool HasResultWindow(const Entity& anyEntity);
    static constexpr int64_t FinishShownMs = 3000;

    // The manager's calls; nothing without a view (the hand-built runs of the tests).
    static void StartCurve(const CityEscapeManager* manager, bool isRightCurve);
    static void EndCurve(const CityEscapeManager* manager, bool isRightCurve);
    // The straight speed lines on or off.
    static void SetSpeedLines(const CityEscapeManager* manager, bool flag);
    static void HelicopterArrived(const CityEscapeManager* manager);
    // The chase window's parts of the run: the curve's warning, the final stretch, the finish
    // and the end of the first-chase guide.
    static void CurveWarning(const CityEscapeManager* manager, bool isRightCurve);
    static void FinalStretch(const CityEscapeManager* manager);
    static void Finished(const CityEscapeManager* manager);
    static void GuideFinished(const CityEscapeManager* manager);
    static void Scored(const CityEscapeManager* manager, ScoreType type, int64_t score);
    static void PoliceArrived(const CityEscapeManager* manager, Unit& police);

    class CityEscapeViewAwakeSystem final : public AwakeSystem<CityEscapeView> {
    protected:
        void Awake(CityEscapeView& self) override;
    };
    class CityEscapeViewUpdateSystem final : public UpdateSystem<CityEscapeView> {
    protected:
        void Update(CityEscapeView& self) override { Tick(self); }
    };
    class CityEscapeViewDestroySystem final : public DestroySystem<CityEscapeView> {
    protected:
        void Destroy(CityEscapeView& self) override { Hide(self); }
    };
};

} // namespace Quarvel
