#pragma once
// Turntable presentation helpers that nothing calls: the reward effect and the opening play
// nothing and complete at once.
#include "core/KivTask.h"
#include "ui/widget/ESWidgetHelper.h"

namespace Platform {
class Image;
class Node;
} // namespace Platform

namespace Quarvel {

class EntityScene;

class UITurntableHelper {
public:
    static KivTask<> PlayGetRewardVfx(EntityScene&, Platform::Node*) { return ESWidgetHelper::Done(); }
    static void PlayOpenAnim(Platform::Image*, Platform::Node*, float) {}
};

} // namespace Quarvel
