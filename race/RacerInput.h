#pragma once
// The racers that take device input, by controller id, fed every frame from the named buttons
// ("Player" + number + "MainAction", "AltAction", "RespawnAction"; controller id 0 reads number 1)
// and the shared "Horizontal" and "Vertical" axes. On a phone it reads nothing. The instance is
// the one that woke last; a racer registers when its controls are enabled with an id other than -1.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <map>

namespace Quarvel {

class IRacerInput;

class RacerInput : public Platform::Behaviour {
    PLATFORM_COMPONENT(RacerInput, Platform::Behaviour)

public:
    static RacerInput* Instance() { return instance_; }
    // True on a phone; the game runs as one.
    static bool MobileDevice();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SetPlayer(int32_t id, IRacerInput* racer);
    void DisablePlayer(int32_t id);
    IRacerInput* Player(int32_t id) const;
    size_t PlayerCount() const { return players_.size(); }

    void HandleKeyboard();
    virtual void HandleKeyboardForPlayer(int32_t number, IRacerInput& racer);

    // The forwarding operations: the player-0 forms act on the racer of id 0, when there is one.
    void MainActionButtonDown();
    void MainActionButtonReleased();
    void MainActionButtonPressed();
    void AltActionButtonDown();
    void AltActionButtonReleased();
    void AltActionButtonPressed();
    void LeftButtonPressed();
    void LeftButtonReleased();
    void RightButtonPressed();
    void RightButtonReleased();
    void UpButtonPressed();
    void DownButtonPressed();
    void MobileJoystickPosition(Platform::Vec2 value);
    void HorizontalPosition(float value);
    void VerticalPosition(float value);

protected:
    std::map<int32_t, IRacerInput*> players_;

private:
    static inline RacerInput* instance_ = nullptr;
};

} // namespace Quarvel
