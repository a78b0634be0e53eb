#pragma once
// The window's input: SDL events turned into the game's input.
//
// The left mouse button is finger 0: down, moves while held and up go into the touch driver's
// queue (PointerRouter::Queue), so the next frame's input step routes them as a finger's, with
// presses, long presses and drags exactly as on a phone. A release outside the window still ends
// the finger, where the pointer was last. The wheel scrolls the topmost scroll view under the
// pointer (a row that only scrolls sideways by the plain wheel too); over no user interface it
// pinches about the pointer, as two fingers would. Escape and closing the window ask to quit; F1 asks to toggle the designer's overlay; a window
// shown again or resized asks to be drawn again. F2 is a five-finger touch (the gesture that
// shows or hides the debug console's log window): fingers go down beside the screen, where they
// touch no control, until five touch, and lift again.
#include "platform/Math.h"

union SDL_Event;

namespace Platform {

class PointerRouter;
class ScrollRect;
class SdlWindow;

class WindowInput {
public:
    enum class Action { None, Quit, ToggleOverlay, Redraw };

    // Without a window, event positions are taken as screen pixels from the top left.
    WindowInput(PointerRouter& router, Vec2 screen, const SdlWindow* window = nullptr)
        : router_(router), screen_(screen), window_(window) {}

    Action Handle(const SDL_Event& event);

    // The pointer's last place on the screen (pixels from the bottom left) and whether it is over
    // the drawn screen.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerInside() const { return inside_; }
    bool FingerDown() const { return held_; }

    // Pixels the content moves per notch of the wheel.
    static constexpr float WheelStep = 120;
    // The pinch of a notch: the two fingers start this far either side of the pointer, and spread
    // by this many pixels per notch up.
    static constexpr float PinchHalfSpan = 100;
    static constexpr float PinchStep = 200;
    // Scrolls a scroll rect by `pixels` of its content (y up: positive shows what lies above).
    static void ScrollBy(ScrollRect& scroll, Vec2 pixels);
    // The fingers of the F2 touch (the mouse's finger 0 counts when held).
    static constexpr int TouchFingers = 5;
    static constexpr int FirstTouchFinger = 11;

private:
    bool Map(float x, float y, Vec2& screen) const;
    void Wheel(float dx, float dy);
    void Pinch(float notches);
    void FiveFingerTouch();

    PointerRouter& router_;
    Vec2 screen_;
    const SdlWindow* window_;
    Vec2 pointer_{};
    bool inside_ = false;
    bool held_ = false;
};

} // namespace Platform
