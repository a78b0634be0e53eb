/*
 * A pure callback interface: the caller pushes button changes and axis values in, and an
 * implementer must supply every callback, even those it ignores.
 */
#pragma once
// What a racer receives from the input manager.
#include "platform/Math.h"

namespace Quarvel {

class IRacerInput {
public:
    virtual ~IRacerInput() = default;
    virtual void MainActionPressed() = 0;
    virtual void MainActionDown() = 0;
    virtual void MainActionReleased() = 0;
    virtual void AltActionPressed() = 0;
    virtual void AltActionDown() = 0;
    virtual void AltActionReleased() = 0;
    virtual void RespawnActionPressed() = 0;
    virtual void RespawnActionDown() = 0;
    virtual void RespawnActionReleased() = 0;
    // Directions have no Down callback, unlike the actions above, so a racer that needs a held
    // direction must remember it between Pressed and Released.
    virtual void LeftPressed() = 0;
    virtual void LeftReleased() = 0;
    virtual void RightPressed() = 0;
    virtual void RightReleased() = 0;
    virtual void UpPressed() = 0;
    virtual void UpReleased() = 0;
    virtual void DownPressed() = 0;
    virtual void DownReleased() = 0;
    virtual void MobileJoystickPosition(Platform::Vec2 value) = 0;
    virtual void HorizontalPosition(float value) = 0;
    virtual void VerticalPosition(float value) = 0;
};

} // namespace Quarvel
