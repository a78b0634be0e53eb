#include "race/RacerInput.h"

namespace Quarvel {

void RacerInput::Awake() {
    instance_ = this;
    players_.clear();
}

void RacerInput::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void RacerInput::SetPlayer(int32_t id, IRacerInput* racer) { players_[id] = racer; }

void RacerInput::DisablePlayer(int32_t id) { players_.erase(id); }

IRacerInput* RacerInput::Player(int32_t id) const {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : it->second;
}

} // namespace Quarvel
