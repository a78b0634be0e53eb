/*
 * Connects the chase to two registries: the type registry gets its entities, systems, event
 * handlers, windows and save classes, and the component registry gets the behaviours whose fields
 * the templates fill in. RegisterEscape does the first part and ends by calling
 * RegisterEscapeComponents for the second, so one call is enough for both. The field names are
 * plain strings paired with member pointers, and the car classes share one helper for the fields
 * they have in common. A new class or a new template field takes effect through an entry here.
 */
#include "escape/RegisterEscape.h"

#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeProgressHandlers.h"
#include "escape/CarSliderControl.h"
#include "escape/CityEscapeCameraController.h"
#include "escape/CityEscapeManager.h"
#include "escape/NpcCarController.h"
#include "escape/ObstacleDetector.h"
#include "escape/OffScreenPointer.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/ESEscapeSpeedUpBtn.h"
#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "escape/view/CityEscapeComponentView.h"
#include "escape/view/ESEscapeBtn.h"
#include "escape/window/UICityEscape.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/CityEscapeViewHandlers.h"
#include "escape/view/EscapeCarAudioController.h"
#include "escape/view/EscapeHelicopterView.h"
#include "escape/view/EscapeSpeedGroupBehaviour.h"
#include "platform/AnimationCurveField.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/RegisterEscapeWindows.h"

namespace Quarvel {

// Each entity stands next to the systems that act on it, so an entity that gains a lifecycle
// interface can be matched with its system at a glance. The component registry is the process-wide
// instance, whereas the type registry is the caller's.
void RegisterEscape(TypeRegistry& r) {
    r.Entity<CityEscapeComponent>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentAwakeSystem>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentDeserializeSystem>();
    r.System<CityEscapeComponentSystem::CityEscapeComponentDestroySystem>();
    r.Entity<CityEscape>();
    r.System<CityEscapeSystem::CityEscapeAwakeSystem>();
    r.System<CityEscapeSystem::CityEscapeDestroySystem>();
    // Bound to a timer type rather than to an entity class: the CityEscapeTimer value is what
    // links a timer to this handler.
    r.Invoke<CityEscapeComponentReappearTimer>(TimerInvokeType::CityEscapeTimer);
    r.Event<WinStageEventAddCityEscapeProgress>();
    r.Event<LoseStageEventAddCityEscapeProgress>();
    r.Event<MergeItemEventAddCityEscapeProgress>();
    r.Entity<UnitEscapeView>();
    r.System<UnitEscapeViewSystem::UnitEscapeViewAwakeSystem>();
    r.System<UnitEscapeViewSystem::UnitEscapeViewDestroySystem>();
    r.System<UnitEscapeViewSystem::UnitEscapeViewUpdateSystem>();
    // This view has a destroy system alone, because its class declares IDestroy and no awake or
    // update interface; its set-up is called directly through LoadOf, Load and Show.
    r.Entity<CityEscapeComponentView>();
    r.System<CityEscapeComponentViewSystem::CityEscapeComponentViewDestroySystem>();
    // The button entity and its view component are registered as a pair, since the map entry
    // creates the entity first and then adds the component with the scene node.
    RegisterWidgetView<ESEscapeBtn, ESEscapeBtnViewComponent>(r);
    r.System<ESEscapeBtnSystem::ESEscapeBtnDestroySystem>();
    r.Entity<CityEscapeView>();
    // These handlers turn the model's events into calls on the scene view. Without them a level
    // could be shown, won, lost or hidden in the model while its scene stayed as it was.
    r.Event<ShowCityEscapeEventShowView>();
    r.Event<HideCityEscapeEventHideView>();
    r.Event<WinCityEscapeEventViewRefresh>();
    r.Event<LoseCityEscapeEventViewRefresh>();
    r.Event<CityEscapeComponentShowEventViewRefresh>();
    // One system for each of the three lifecycle interfaces that CityEscapeView declares. The
    // update system is what drives Tick, and the destroy system runs Hide, so a view that is
    // destroyed while shown still tears its run down.
    r.System<CityEscapeViewSystem::CityEscapeViewAwakeSystem>();
    r.System<CityEscapeViewSystem::CityEscapeViewUpdateSystem>();
    r.System<CityEscapeViewSystem::CityEscapeViewDestroySystem>();
    r.Entity<EscapeHelicopterView>();
    r.System<UnitEscapeHelicopterViewSystem::EscapeHelicopterViewLateUpdateSystem>();
    r.System<UnitEscapeHelicopterViewSystem::EscapeHelicopterViewDestroySystem>();
    RegisterWidgetView<ESEscapeSpeedUpBtn, ESEscapeSpeedUpBtnViewComponent>(r);
    RegisterEscapeWindows(r);
    r.Entity<UICityEscape>();
    r.System<UICityEscapeSystem::UICityEscapeUpdateSystem>();
    r.System<UICityEscapeSystem::UICityEscapeDestroySystem>();
    RegisterWindowView<UICityEscapeViewComponent>(r, "UI_CityEscape");
    // The handler is tied to the window by the same "UI_CityEscape" text as the view registration
    // above; change the two together.
    r.Attribute<AUIEventAttribute, UICityEscapeEventHandler>(UICityEscape::StaticType(), "UI_CityEscape");
    // Just the chase component and its levels get save formats here. The view entities are left
    // out, as LoadOf adds them again to whatever component and levels the scene holds.
    RegisterSaveClasses<CityEscapeComponent, CityEscape>();
    // The chase's engine behaviours, for its map and car templates.
    RegisterEscapeComponents(Platform::ComponentRegistry::Instance());
}

namespace {

// Adds the fields shared by the car classes to a builder that may already hold fields of its own.
// T is deduced from the builder, so the same list serves any class that has these members,
// inherited or not, and a class lacking one of them fails to compile.
template <class T>
void CarFields(Platform::TypeBuilder<T> b) {
    // The text is the name used by the templates and the pointer is the member it fills. Renaming
    // a member in code can leave the text alone; changing the text breaks the match with existing
    // templates.
    b.Field("offset", &T::offset)
        .Field("forwardDetector", &T::forwardDetector)
        .Field("backDetector", &T::backDetector)
        .Field("leftDetector", &T::leftDetector)
        .Field("rightDetector", &T::rightDetector)
        .Field("laneChangeSpeedZ", &T::laneChangeSpeedZ)
        .Field("speedSmoothMul", &T::speedSmoothMul)
        .Field("speedMulSmoothMul", &T::speedMulSmoothMul)
        .Field("posSmoothMul", &T::posSmoothMul)
        .Field("idealFollowDistance", &T::idealFollowDistance);
}

} // namespace

// Only what a template supplies is listed. State that belongs to a run, such as the police car's
// player, isApproach and approachTime, is absent and keeps its default until code sets it.
void RegisterEscapeComponents(Platform::ComponentRegistry& registry) {
    // Gives each direction a text form. It comes before ObstacleDetector, whose direction field is
    // of this type.
    registry.RegisterEnum<ObstacleDetector::Direction>({{"forward", ObstacleDetector::Direction::forward},
                                                        {"back", ObstacleDetector::Direction::back},
                                                        {"left", ObstacleDetector::Direction::left},
                                                        {"right", ObstacleDetector::Direction::right}});
    registry.Register<ObstacleDetector>("ObstacleDetector")
        .Field("halfExtents", &ObstacleDetector::halfExtents)
        .Field("detectDistance", &ObstacleDetector::detectDistance)
        .Field("obstacleMask", &ObstacleDetector::obstacleMask)
        .Field("direction", &ObstacleDetector::direction)
        .Field("selfObj", &ObstacleDetector::selfObj);
    // The player's own fields are chained first, and the resulting builder is then handed to
    // CarFields for the shared ones.
    CarFields(registry.Register<PlayerController>("PlayerController")
                  .Field("laneSmoothTime", &PlayerController::laneSmoothTime)
                  .Field("brakeSound", &PlayerController::brakeSound)
                  .Field("driftSound", &PlayerController::driftSound)
                  .Field("helicopterLight", &PlayerController::helicopterLight));
    // Nothing beyond the shared car fields is exposed for this class or the next.
    CarFields(registry.Register<NpcCarController>("NpcCarController"));
    CarFields(registry.Register<PedestrianCar>("PedestrianCar"));
    // The siren's source comes from the template; if it is left empty, PoliceCar runs without
    // sound, since it tests the handle before each use.
    CarFields(registry.Register<PoliceCar>("PoliceCar").Field("policeSirenSource", &PoliceCar::policeSirenSource));
    // The limits come in two sets, plain and DownMode, and each has its own top and bottom value.
    registry.Register<OffScreenPointer>("OffScreenPointer")
        .Field("topPercent", &OffScreenPointer::topPercent)
        .Field("bottomPercent", &OffScreenPointer::bottomPercent)
        .Field("topPercent_DownMode", &OffScreenPointer::topPercent_DownMode)
        .Field("bottomPercent_DownMode", &OffScreenPointer::bottomPercent_DownMode);
    registry.Register<CityEscapeManager>("CityEscapeManager").Field("obstacleSpawnPoint", &CityEscapeManager::obstacleSpawnPoint);
    registry.Register<CityEscapeCameraController>("CityEscapeCameraController").Field("offset", &CityEscapeCameraController::offset);
    // The low, med and high bands each have a drive entry plus a volume and a pitch curve, so a
    // further band would need all three.
    registry.Register<EscapeCarAudioController>("EscapeCarAudioController")
        .Field("idleAudio", &EscapeCarAudioController::idleAudio)
        .Field("startAudio", &EscapeCarAudioController::startAudio)
        .Field("finishAudio", &EscapeCarAudioController::finishAudio)
        .Field("lowDrive", &EscapeCarAudioController::lowDrive)
        .Field("medDrive", &EscapeCarAudioController::medDrive)
        .Field("highDrive", &EscapeCarAudioController::highDrive)
        .Field("maxRPM", &EscapeCarAudioController::maxRPM)
        .Field("masterVolume", &EscapeCarAudioController::masterVolume)
        .Field("fadeSmooth", &EscapeCarAudioController::fadeSmooth)
        .Field("useOriginalCurve", &EscapeCarAudioController::useOriginalCurve)
        .Field("lowVolCurve", &EscapeCarAudioController::lowVolCurve)
        .Field("lowPitchCurve", &EscapeCarAudioController::lowPitchCurve)
        .Field("medVolCurve", &EscapeCarAudioController::medVolCurve)
        .Field("medPitchCurve", &EscapeCarAudioController::medPitchCurve)
        .Field("highVolCurve", &EscapeCarAudioController::highVolCurve)
        .Field("highPitchCurve", &EscapeCarAudioController::highPitchCurve);
    // MeshRendererList keeps its capital first letter, unlike its neighbours; the text has to stay
    // as the templates spell it.
    registry.Register<EscapeSpeedGroupBehaviour>("EscapeSpeedGroupBehaviour")
        .Field("animatorList", &EscapeSpeedGroupBehaviour::animatorList)
        .Field("MeshRendererList", &EscapeSpeedGroupBehaviour::MeshRendererList)
        .Field("straightSpeedLine", &EscapeSpeedGroupBehaviour::straightSpeedLine)
        .Field("leftCurveSpeedLine", &EscapeSpeedGroupBehaviour::leftCurveSpeedLine)
        .Field("rightCurveSpeedLine", &EscapeSpeedGroupBehaviour::rightCurveSpeedLine);
    // This offset is the slider's own member and is registered directly, not through CarFields.
    registry.Register<CarSliderControl>("CarSliderControl")
        .Field("offset", &CarSliderControl::offset)
        .Field("handle", &CarSliderControl::handle)
        .Field("track", &CarSliderControl::track);
}

} // namespace Quarvel
