/*
 * Looks the slider up on the node for each bind or reset and keeps no state of its own; with a
 * null node or no slider on it, both calls do nothing.
 */
#include "escape/window/ESTrackHandle.h"

namespace Quarvel {

CarSliderControl* ESTrackHandleSystem::Init(Platform::Node* node, PlayerController* player) {
    CarSliderControl* control = node == nullptr ? nullptr : node->GetComponent<CarSliderControl>();
    if (control != nullptr) control->Init(player);
    return control;
}

void ESTrackHandleSystem::Reset(Platform::Node* node) {
    if (CarSliderControl* control = node == nullptr ? nullptr : node->GetComponent<CarSliderControl>()) control->Reset();
}

void ESTrackHandleSystem::SetActive(Platform::Node* node, bool flag) {
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

} // namespace Quarvel
