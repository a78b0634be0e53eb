/*
 * Translates SDL events into queued touches, scroll view movement or an action that the caller
 * carries out. Mouse events update a shared pointer position, an inside flag and a held flag,
 * which the wheel and the pinch then read. A wheel turn looks for a scroll view under the pointer
 * first and falls back to a two-finger pinch. Finger numbers keep the sources apart: 0 for the
 * mouse, 1 and 2 for the pinch, 11 upwards for the F2 touch.
 */
#include "frontend/window/WindowInput.h"

#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "frontend/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {

bool WindowInput::Map(float x, float y, Vec2& screen) const {
    // Without a window the y axis is flipped here: on a screen 720 high, y = 20 from the top
    // becomes 700 from the bottom. The position is written even when the result is false, so the
    // pointer can lie outside the screen.
    if (window_ != nullptr) return window_->WindowToScreen(x, y, screen);
    screen = {x, screen_.y - y};
    return x >= 0 && y >= 0 && x <= screen_.x && y <= screen_.y;
}

WindowInput::Action WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return Action::Quit;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Action::Redraw;
        return Action::None;
    case SDL_KEYDOWN:
        if (event.key.repeat != 0) return Action::None;
        if (event.key.keysym.sym == SDLK_ESCAPE) return Action::Quit;
        if (event.key.keysym.sym == SDLK_F1) return Action::ToggleOverlay;
        if (event.key.keysym.sym == SDLK_F2) FiveFingerTouch();
        return Action::None;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || held_) return Action::None;
        inside_ = Map(static_cast<float>(event.button.x), static_cast<float>(event.button.y), pointer_);
        if (!inside_) return Action::None; // the bars beside the screen are not the screen
        held_ = true;
        router_.Queue(TouchPhase::Down, 0, pointer_);
        return Action::None;
    case SDL_MOUSEMOTION:
        inside_ = Map(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), pointer_);
        // A held finger keeps moving outside the screen too, so a drag is not cut off at the edge.
        if (held_) router_.Queue(TouchPhase::Move, 0, pointer_);
        return Action::None;
    case SDL_MOUSEBUTTONUP:
        // A press on the bars set no held flag, so its release is dropped here and the router gets
        // no Up without a Down.
        if (event.button.button != SDL_BUTTON_LEFT || !held_) return Action::None;
        inside_ = Map(static_cast<float>(event.button.x), static_cast<float>(event.button.y), pointer_);
        held_ = false;
        router_.Queue(TouchPhase::Up, 0, pointer_);
        return Action::None;
    case SDL_MOUSEWHEEL: {
        // SDL reports reversed signs for a flipped wheel; multiplying by -1 restores the usual
        // direction.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Wheel(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
        return Action::None;
    }
    default: return Action::None;
    }
}

void WindowInput::Wheel(float dx, float dy) {
    if (!inside_ || (dx == 0 && dy == 0)) return;
    // Climbs from each hit through its parents. The first enabled scroll view takes the wheel even
    // if it is already at its end, so an outer one does not move instead.
    for (const RaycastHit& hit : router_.RaycastAll(pointer_)) {
        const Node* node = hit.node.Get();
        for (const Node* n = node; n != nullptr; n = n->Parent())
            if (auto* scroll = n->GetComponent<ScrollRect>(); scroll != nullptr && scroll->IsActiveAndEnabled()) {
                // A row that only moves sideways takes the plain wheel too: turning it down
                // brings in what lies to the right.
                const bool sideways = scroll->horizontal && !scroll->vertical && dx == 0;
                ScrollBy(*scroll, sideways ? Vec2{-dy * WheelStep, 0} : Vec2{dx * WheelStep, dy * WheelStep});
                return;
            }
    }
    Pinch(dy);
}

void WindowInput::Pinch(float notches) {
    // Over the world only, the mouse free: two fingers beside the pointer spread (wheel up) or
    // close, as a pinch on a phone; fingers 1 and 2, so the mouse's finger 0 never drags the map.
    if (held_ || notches == 0) return;
    const Vec2 left = pointer_ - Vec2{PinchHalfSpan, 0};
    const Vec2 right = pointer_ + Vec2{PinchHalfSpan, 0};
    // One notch up spreads the fingers from 200 to 400 pixels. One notch down would give 0, so the
    // floor of 20 keeps them apart and in order.
    const float spread = std::max(2 * PinchHalfSpan + notches * PinchStep, 2 * PinchHalfSpan * 0.1f);
    const Vec2 moved = left + Vec2{spread, 0};
    for (Vec2 at : {pointer_, left, right, moved})
        if (!router_.RaycastAll(at).empty()) return; // a button there would take the fingers as a tap
    // Both fingers are down before the move, so it happens as a two-finger gesture. Finger 1 stays
    // in place while finger 2 travels.
    router_.Queue(TouchPhase::Down, 1, left);
    router_.Queue(TouchPhase::Down, 2, right);
    router_.Queue(TouchPhase::Move, 2, moved);
    router_.Queue(TouchPhase::Up, 2, moved);
    router_.Queue(TouchPhase::Up, 1, left);
}

void WindowInput::FiveFingerTouch() {
    // Left of the screen: no control is hit, so the touch presses nothing.
    const int fingers = TouchFingers - (held_ ? 1 : 0);
    auto at = [](int i) { return Vec2{-100.0f * static_cast<float>(i + 1), -100}; };
    // Every Down is queued before the first Up, so the touches overlap. They sit at x = -100, -200
    // and so on, with y = -100.
    for (int i = 0; i < fingers; ++i) router_.Queue(TouchPhase::Down, FirstTouchFinger + i, at(i));
    for (int i = fingers - 1; i >= 0; --i) router_.Queue(TouchPhase::Up, FirstTouchFinger + i, at(i));
}

void WindowInput::ScrollBy(ScrollRect& scroll, Vec2 pixels) {
    const Node* content = scroll.content.Get();
    const Node* view = scroll.viewport.Get() != nullptr ? scroll.viewport.Get() : &scroll.GetNode();
    if (content == nullptr || content->Rect() == nullptr || view->Rect() == nullptr) return;
    // The part of the content that does not fit the view. With content 1500 high in a view of 500,
    // one notch of 120 pixels moves the normalized position by 120 / 1000 = 0.12. An axis with
    // nothing hidden is skipped, which also avoids dividing by zero.
    const Vec2 hidden = content->Rect()->Size() - view->Rect()->Size();
    Vec2 normalized = scroll.NormalizedPosition();
    const Vec2 before = normalized;
    if (scroll.horizontal && hidden.x > 0) normalized.x = Clamp01(normalized.x + pixels.x / hidden.x);
    if (scroll.vertical && hidden.y > 0) normalized.y = Clamp01(normalized.y + pixels.y / hidden.y);
    if (!(normalized == before)) scroll.SetNormalizedPosition(normalized);
}

} // namespace Platform
