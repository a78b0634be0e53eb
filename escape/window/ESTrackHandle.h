#pragma once
// The holder of the chase window's lane slider: binds the slider on its node to the player's car
// at every show and lets it go at the hide.
#include "core/Entity.h"
#include "escape/CarSliderControl.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESTrackHandleSystem {
public:
    // The slider on the node, bound to the car; null without a slider.
    static CarSliderControl* Init(Platform::Node* node, PlayerController* player);
    static void Reset(Platform::Node* node);
    static void SetActive(Platform::Node* node, bool flag);
};

} // namespace Quarvel
