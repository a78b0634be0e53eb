#pragma once
// The sound facade of the client scene. Stand-in until the audio subsystem is built: the
// component is not added at start-up, and a sound request plays nothing.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <string>

namespace Quarvel {

class AudioPlayerViewComponent final : public Entity {
    KIV_ENTITY(AudioPlayerViewComponent)
public:
    inline static AudioPlayerViewComponent* Instance = nullptr;
};

class AudioPlayerViewComponentSystem {
public:
    // Stand-in: completes at once without a sound.
    static KivTask<> PlaySound(Ref<AudioPlayerViewComponent> self, std::string key) {
        (void)self;
        (void)key;
        co_return;
    }
};

} // namespace Quarvel
