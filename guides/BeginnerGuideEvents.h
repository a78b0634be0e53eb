#pragma once
// What the beginner guide publishes for the presentation of its steps, and the wait a running
// step parks on (core/ObjectWait.h: Wait_BeginnerGuideStepFinish).
#include "core/Ref.h"
#include "guides/BeginnerGuideStep.h"

namespace Quarvel {

// A step begins: its presentation shows.
struct BeginnerGuideStepShowEvent {
    Ref<BeginnerGuideStep> data;
};

// A step's condition was met: its presentation goes.
struct BeginnerGuideStepHideEvent {
    Ref<BeginnerGuideStep> data;
};

} // namespace Quarvel
