#include "race/BaseController.h"

#include "race/RacerInput.h"

#include <stdexcept>

namespace Quarvel {

float BaseController::CurrentGasPedalAmount() const {
    // No AI driver exists yet, so auto-forward always drives.
    if (AutoForward) return IsPlaying() ? 1.f : 0.f;
    return currentGasPedalAmount_;
}

void BaseController::EnableControls(int32_t controllerId) {
    IsPlaying(true);
    controllerId_ = controllerId;
    currentSteeringAmount_ = 0;
    currentGasPedalAmount_ = 0;
    if (controllerId == -1) return;
    RacerInput* input = RacerInput::Instance();
    if (input == nullptr) throw std::logic_error("a racer with controller id " + std::to_string(controllerId) + " needs a RacerInput");
    input->SetPlayer(controllerId, this);
}

void BaseController::DisableControls() {
    IsPlaying(false);
    currentSteeringAmount_ = 0;
    currentGasPedalAmount_ = 0;
    if (controllerId_ == -1) return;
    if (RacerInput* input = RacerInput::Instance()) input->DisablePlayer(controllerId_);
}

} // namespace Quarvel
