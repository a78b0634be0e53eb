// The audio and skeletal-view classes as templates name them, with their fields.
#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"

namespace Platform {

void RegisterMediaComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch);
}

} // namespace Platform
