#pragma once
// A camera of a race and what it follows. Each kind chooses the engine callback it moves in, so a
// camera behind a physics body can move with the step and a follow camera after the frame.
#include "platform/Component.h"

#include <vector>

namespace Platform {
class Camera;
class Node;
}

namespace Quarvel {

class RaceCameraController : public Platform::Behaviour {
    PLATFORM_COMPONENT(RaceCameraController, Platform::Behaviour)

public:
    enum class UpdateType { FixedUpdate = 0, LateUpdate = 1, Update = 2 };

    UpdateType UpdateMode = UpdateType::FixedUpdate;
    bool IsSinglePlayerCamera = false; // follows one human; left out of a race of several
    std::vector<Platform::Node*> humanTargets;
    std::vector<Platform::Node*> botTargets;
    bool GameHasStarted = false;

    // Forgets the targets of the last race; the kinds also drop what they follow.
    virtual void RefreshTargets() {
        humanTargets.clear();
        botTargets.clear();
    }
    virtual void CameraUpdate() {}

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

protected:
    // The time of the callback the camera moves in: a fixed step's inside one, else the frame's.
    static float FrameTime();
    Platform::Camera* _camera = nullptr;
};

} // namespace Quarvel
