// The audio and skeletal-view classes as templates name them, with their fields.
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/SkeletalView.h"
#include "platform/TweenAnimation.h"

namespace Platform {

// The strings are the names used by templates and are separate from the C++ member names, so
// renaming a member leaves them valid while changing a string breaks templates that use it.
void RegisterMediaComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch);
    // skeletonData is reached through SkeletonRenderer, but timeScale is registered as a getter
    // and setter pair, so a template value goes through SetTimeScale and not straight into a
    // member.
    r.Register<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonData", &SkeletonRenderer::skeletonData)
        .Property<float>("timeScale", [](const SkeletonAnimation& s) { return s.TimeScale(); },
                         [](SkeletonAnimation& s, float v) { s.SetTimeScale(v); });
    r.Register<SkeletonGraphic>("SkeletonGraphic")
        .Field("skeletonData", &SkeletonRenderer::skeletonData)
        .Property<float>("timeScale", [](const SkeletonGraphic& s) { return s.TimeScale(); },
                         [](SkeletonGraphic& s, float v) { s.SetTimeScale(v); });
    r.Register<Animator>("Animator").Field("clips", &Animator::clips).Field("speed", &Animator::speed);
    // Only the members listed in these chains are registered here; a new template field needs its
    // own entry.
    r.Register<TweenAnimation>("TweenAnimation")
        .Field("pulse", &TweenAnimation::pulse)
        .Field("duration", &TweenAnimation::duration)
        .Field("autoPlay", &TweenAnimation::autoPlay);
}

} // namespace Platform
