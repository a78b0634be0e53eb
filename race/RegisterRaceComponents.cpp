/*
 * Registers the race's scene components with the platform's ComponentRegistry under text names,
 * and pairs chosen members with field names. Each Register call returns a builder on which the
 * Field calls are chained, and EffectFields carries such a builder through the fields that two
 * effect classes have in common. The compiler checks the member pointers but not the strings, so
 * renaming a member leaves its registered name as it was until the string is edited too.
 */
#include "race/RegisterRaceComponents.h"

#include "core/SceneObjectEntityIdComponent.h"
#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Spline.h"
#include "race/series/GemRaceItem.h"
#include "race/series/ObstacleCrash.h"
#include "race/series/ObstacleCreateTrigger.h"
#include "race/series/RaceCarAI.h"
#include "race/series/RaceCarController.h"
#include "race/series/RaceCarEffects.h"
#include "race/audio/CarAudioController.h"
#include "race/window/SecondaryPlayReadout.h"
#include "platform/AnimationCurveField.h"
#include "platform/FieldCodecs.h"
#include "race/series/SpeedUpItem.h"
#include "race/series/SplineRaceManager.h"
#include "race/series/WaypointList.h"

namespace Quarvel {

namespace {

// Takes the builder of either effects class and hands it back, so the caller can go on chaining
// fields of its own. Members are named through T, so a type that lacks one of them fails to
// compile rather than being registered with a field short.
template <class T>
Platform::TypeBuilder<T> EffectFields(Platform::TypeBuilder<T> b) {
    // The strings repeat the members' spelling exactly, mixed capitals included: useSmoke starts
    // in lower case and UseExhaustFlame does not.
    return b.Field("StartsLeavingSkidmarksAt", &T::StartsLeavingSkidmarksAt)
        .Field("useSmoke", &T::useSmoke)
        .Field("useRock", &T::useRock)
        .Field("useWheelRoll", &T::useWheelRoll)
        .Field("useBodyRoll", &T::useBodyRoll)
        .Field("useSkidMarks", &T::useSkidMarks)
        .Field("UseExhaustFlame", &T::UseExhaustFlame)
        .Field("useSFX", &T::useSFX)
        .Field("skidDuration", &T::skidDuration)
        .Field("SmokeLeft", &T::SmokeLeft)
        .Field("SmokeRight", &T::SmokeRight)
        .Field("RocksLeft", &T::RocksLeft)
        .Field("RocksRight", &T::RocksRight)
        .Field("ExhaustFlameParticle", &T::ExhaustFlameParticle)
        .Field("FrontRightWheel", &T::FrontRightWheel)
        .Field("FrontLeftWheel", &T::FrontLeftWheel)
        .Field("BackRightWheel", &T::BackRightWheel)
        .Field("BackLeftWheel", &T::BackLeftWheel)
        .Field("CarBody", &T::CarBody)
        .Field("EngineSound", &T::EngineSound)
        .Field("DriftSound", &T::DriftSound)
        .Field("CrashSound", &T::CrashSound)
        .Field("BoostSound", &T::BoostSound);
}

// Covers two components, the car audio and the play readout. In the audio list the low, med and
// high curves come in pairs of volume and pitch, while maxVolCurve stands alone.
void RegisterGearShift(Platform::ComponentRegistry& registry) {
    registry.Register<CarAudioController>("CarAudioController")
        .Field("idleAudio", &CarAudioController::idleAudio)
        .Field("startAudio", &CarAudioController::startAudio)
        .Field("finishAudio", &CarAudioController::finishAudio)
        .Field("lowDrive", &CarAudioController::lowDrive)
        .Field("medDrive", &CarAudioController::medDrive)
        .Field("highDrive", &CarAudioController::highDrive)
        .Field("maxRPM", &CarAudioController::maxRPM)
        .Field("masterVolume", &CarAudioController::masterVolume)
        .Field("fadeSmooth", &CarAudioController::fadeSmooth)
        .Field("idleToMedThreshold", &CarAudioController::idleToMedThreshold)
        .Field("lowToMedThreshold", &CarAudioController::lowToMedThreshold)
        .Field("medToHighThreshold", &CarAudioController::medToHighThreshold)
        .Field("maxRPMTrigger", &CarAudioController::maxRPMTrigger)
        .Field("useOriginalCurve", &CarAudioController::useOriginalCurve)
        .Field("lowVolCurve", &CarAudioController::lowVolCurve)
        .Field("lowPitchCurve", &CarAudioController::lowPitchCurve)
        .Field("medVolCurve", &CarAudioController::medVolCurve)
        .Field("medPitchCurve", &CarAudioController::medPitchCurve)
        .Field("highVolCurve", &CarAudioController::highVolCurve)
        .Field("highPitchCurve", &CarAudioController::highPitchCurve)
        .Field("maxVolCurve", &CarAudioController::maxVolCurve);
    // Registered by name alone, with no Field calls, so this entry exposes none of its members.
    registry.Register<SecondaryPlayReadout>("SecondaryPlayReadout");
}

} // namespace

// No call here uses the result of another; each component's fields hang on its own builder.
void RegisterRaceComponents(Platform::ComponentRegistry& r) {
    RegisterGearShift(r);
    r.Register<SceneObjectEntityIdComponent>("SceneObjectEntityIdComponent");
    // Only the members listed become registered fields. One added to SplineRaceManager later stays
    // out until it gets a Field call here.
    r.Register<SplineRaceManager>("SplineRaceManager")
        .Field("StartAngleDegree", &SplineRaceManager::StartAngleDegree)
        .Field("BotsFirstInStartingLine", &SplineRaceManager::BotsFirstInStartingLine)
        .Field("DynamicCameras", &SplineRaceManager::DynamicCameras)
        .Field("ClosedLoopTrack", &SplineRaceManager::ClosedLoopTrack)
        .Field("FirstFinisherEndsRace", &SplineRaceManager::FirstFinisherEndsRace)
        .Field("Laps", &SplineRaceManager::Laps)
        .Field("StartGameCountDownTime", &SplineRaceManager::StartGameCountDownTime)
        .Field("NoCollisions", &SplineRaceManager::NoCollisions)
        .Field("Checkpoints", &SplineRaceManager::Checkpoints)
        .Field("AIWaypoints", &SplineRaceManager::AIWaypoints)
        .Field("obstacleCreateTriggers", &SplineRaceManager::obstacleCreateTriggers)
        .Field("gemSpawnRadius", &SplineRaceManager::gemSpawnRadius)
        .Field("gemDistance", &SplineRaceManager::gemDistance)
        .Field("splineRace", &SplineRaceManager::splineRace);
    r.Register<WaypointList>("WaypointList");
    // SpeedUpItem below also registers a field called radius. The two do not clash, because each
    // is chained to the builder of its own type.
    r.Register<ObstacleCreateTrigger>("ObstacleCreateTrigger").Field("radius", &ObstacleCreateTrigger::radius);
    r.Register<GemRaceItem>("GemRaceItem");
    r.Register<SpeedUpItem>("SpeedUpItem").Field("radius", &SpeedUpItem::radius);
    r.Register<ObstacleCrash>("ObstacleCrash").Field("forceValue", &ObstacleCrash::forceValue);
    // Field pairs a name with a member and sets no value here, so the defaults remain those the
    // class itself gives.
    r.Register<RaceCarController>("RaceCarController")
        .Field("MaximumVelocity", &RaceCarController::MaximumVelocity)
        .Field("Acceleration", &RaceCarController::Acceleration)
        .Field("BrakeForce", &RaceCarController::BrakeForce)
        .Field("OffroadFactor", &RaceCarController::OffroadFactor)
        .Field("SteeringSpeed", &RaceCarController::SteeringSpeed)
        .Field("CarGroundDistance", &RaceCarController::CarGroundDistance)
        .Field("MaximumVelocityDriftMulDrift", &RaceCarController::MaximumVelocityDriftMulDrift);
    // No range or relation between values is checked at this point; for example, nothing here
    // compares SmallThrottle with FullThrottle.
    r.Register<RaceCarAI>("RaceCarAI")
        .Field("TimeBeforeStuck", &RaceCarAI::TimeBeforeStuck)
        .Field("MinimalDistanceToNextWaypoint", &RaceCarAI::MinimalDistanceToNextWaypoint)
        .Field("FullThrottle", &RaceCarAI::FullThrottle)
        .Field("SmallThrottle", &RaceCarAI::SmallThrottle);
    // The returned builder is dropped because CarEffects has no fields to add beyond the shared
    // ones.
    EffectFields(r.Register<CarEffects>("CarEffects"));
    // The eight fields below follow the 23 shared ones on the same builder, so RaceCarEffects ends
    // up with 31. A field meant for both classes belongs in EffectFields; one added here reaches
    // RaceCarEffects only.
    EffectFields(r.Register<RaceCarEffects>("RaceCarEffects"))
        .Field("EngineSoundVolume", &RaceCarEffects::EngineSoundVolume)
        .Field("EngineSoundPitch", &RaceCarEffects::EngineSoundPitch)
        .Field("DriftSoundVolume", &RaceCarEffects::DriftSoundVolume)
        .Field("CrashSoundVolume", &RaceCarEffects::CrashSoundVolume)
        .Field("BoostSoundVolume", &RaceCarEffects::BoostSoundVolume)
        .Field("UseBoostWind", &RaceCarEffects::UseBoostWind)
        .Field("BoostWindMeshRenderer", &RaceCarEffects::BoostWindMeshRenderer)
        .Field("WindIntensity", &RaceCarEffects::WindIntensity);
}

} // namespace Quarvel
