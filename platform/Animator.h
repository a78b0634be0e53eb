#pragma once
// The animation state machines of world objects (drift smoke, exhaust fire): an animator with a
// controller that can be swapped at run time. Headless like the on-screen animator it extends.
// A template's clip list stands for the controller it was made with.
#include "platform/Asset.h"
#include "platform/UIAnimator.h"

namespace Platform {

class Animator final : public UIAnimator {
    PLATFORM_COMPONENT(Animator, UIAnimator)
public:
    Handle<AnimatorController> runtimeAnimatorController;

    bool HasController() const { return runtimeAnimatorController.Get() != nullptr || !clips.empty(); }
    // The length in seconds of the clip of that name; 0 when there is none.
    float GetClipLength(const std::string& name) const {
        const AnimationClipInfo* clip = FindClip(name);
        return clip != nullptr ? clip->length : 0;
    }
};

} // namespace Platform
