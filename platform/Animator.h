#pragma once
// The animation state machines of world objects (drift smoke, exhaust fire): an animator with a
// controller that can be swapped at run time. Headless like the on-screen animator it extends.
#include "platform/Asset.h"
#include "platform/UIAnimator.h"

namespace Platform {

class Animator final : public UIAnimator {
    PLATFORM_COMPONENT(Animator, UIAnimator)
public:
    Handle<AnimatorController> runtimeAnimatorController;
};

} // namespace Platform
