#pragma once
// The racers that take device input, by controller id. The instance is the one that woke last; a
// racer registers when its controls are enabled with an id other than -1.
#include "platform/Component.h"

#include <cstdint>
#include <map>

namespace Quarvel {

class IRacerInput;

class RacerInput final : public Platform::Behaviour {
    PLATFORM_COMPONENT(RacerInput, Platform::Behaviour)

public:
    static RacerInput* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    void SetPlayer(int32_t id, IRacerInput* racer);
    void DisablePlayer(int32_t id);
    IRacerInput* Player(int32_t id) const;
    size_t PlayerCount() const { return players_.size(); }

private:
    static inline RacerInput* instance_ = nullptr;
    std::map<int32_t, IRacerInput*> players_;
};

} // namespace Quarvel
