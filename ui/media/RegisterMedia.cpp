/*
 * Makes the media types known to the two registries. Entities, their lifecycle systems and the
 * music event handlers go into the TypeRegistry, while AudioFader, an engine component, goes into
 * the ComponentRegistry with its fields by name.
 */
#include "ui/media/RegisterMedia.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/media/AudioFader.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/media/ParticleViewComponent.h"
#include "ui/media/ShowCityEscapeEventPlayBGM.h"
#include "ui/media/ShowRaceEventPlayBGM.h"
#include "ui/media/ShowStageEventPlayBGM.h"
#include "ui/media/ShowWorkShopEventPlayBGM.h"
#include "ui/media/ShowWorldEventPlayBGM.h"
#include "ui/media/SkeletonViewComponent.h"

namespace Quarvel {

// A new audio system or event handler needs its own line here, as including its header registers
// nothing.
void RegisterAudio(TypeRegistry& r) {
    r.Entity<AudioViewComponent>();
    r.System<AudioViewComponentSystem::AudioViewComponentAwakeSystem>();
    r.Entity<AudioPlayerViewComponent>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentAwakeSystem>();
    r.System<AudioPlayerViewComponentSystem::AudioPlayerViewComponentDestroySystem>();
    r.Event<ShowWorldEventPlayBGM>();
    r.Event<ShowWorkShopEventPlayBGM>();
    r.Event<ShowRaceEventPlayBGM>();
    r.Event<ShowStageEventPlayBGM>();
    r.Event<ShowCityEscapeEventPlayBGM>();
}

void RegisterSkeleton(TypeRegistry& r) {
    r.Entity<SkeletonViewComponent>();
}

void RegisterParticles(TypeRegistry& r) {
    // No system goes with it, because ParticleViewComponentSystem has only static methods that are
    // called directly.
    r.Entity<ParticleViewComponent>();
}

void RegisterMediaComponents(Platform::ComponentRegistry& registry) {
    // Templates refer to these strings, so a changed string no longer matches them, while a
    // renamed member does no harm.
    registry.Register<AudioFader>("AudioFader")
        .Field("fadeSpeed", &AudioFader::fadeSpeed)
        .Field("maxVolume", &AudioFader::maxVolume)
        .Field("interFade", &AudioFader::interFade);
}

} // namespace Quarvel
