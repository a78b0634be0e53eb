#pragma once
// The engine half of the touch bridge, on the entry object: turns on touch simulation and the
// finger notices while enabled and forwards fingers to its subscribers (InputViewComponent). A
// finger that goes up at an infinite position is dropped.
#include "platform/Component.h"
#include "platform/PointerRouter.h"
#include "platform/UIEvent.h"

#include <vector>

namespace Quarvel {

class InputControl final : public Platform::Behaviour {
public:
    Platform::UIEvent<const Platform::Finger&> OnFingerDown;
    Platform::UIEvent<const Platform::Finger&> OnFingerUp;
    Platform::UIEvent<const Platform::Finger&> OnFingerMove;

    // The fingers touching now.
    static std::vector<Platform::Finger> GetActiveFingers();

    void OnEnable() override;
    void OnDisable() override;

private:
    void FingerUp(const Platform::Finger& finger);
    int downId_ = 0;
    int upId_ = 0;
    int moveId_ = 0;
};

} // namespace Quarvel
