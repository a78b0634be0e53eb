#pragma once
// A camera of a race and what it follows. Its motion comes with the race cameras.
#include "platform/Component.h"

#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class RaceCameraController final : public Platform::Behaviour {
    PLATFORM_COMPONENT(RaceCameraController, Platform::Behaviour)

public:
    bool IsSinglePlayerCamera = false; // follows one human; left out of a race of several
    std::vector<Platform::Node*> humanTargets;
    std::vector<Platform::Node*> botTargets;

    // Forgets the targets of the last race.
    void RefreshTargets() {
        humanTargets.clear();
        botTargets.clear();
    }
};

} // namespace Quarvel
