#pragma once
// Tweens: values that run from where they stand to an end value over a time, stepped by the
// host's tween runner (TweenRunner.h) once per frame in the tweens phase.
//
// A Tween is a small handle (slot and generation) to a pooled record of the runner. It goes stale
// when its tween ends (completes or is killed); every call on a stale handle does nothing and
// IsActive() turns false, so a handle may be kept after its tween is gone.
//
// Defaults: ease OutQuad, no delay, one loop, the scaled update (the runner's time scale),
// absolute end values. The start value is read when the tween starts, after its delay. A tween
// bound to an object (SetLink; the node shorthands bind their target) is killed without callbacks
// once that object is destroyed. Sequences (Tweens::Sequence) own the tweens appended or joined
// to them and drive them on their own clock.
#include "platform/Math.h"

#include <cstdint>
#include <functional>

namespace Platform {

class Object;

enum class Ease { Linear, InQuad, OutQuad, InCubic, OutCubic, OutQuart, OutCirc };
// The ease of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The eased fraction of t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops without end; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // independent: steps with the unscaled delta instead of the runner's time scale.
    Tween& SetUpdate(bool independent);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    // The object KillAll finds the tween by; a destroyed link kills the tween silently.
    Tween& SetLink(Object* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with complete it first jumps to its end and runs its complete callback.
    void Kill(bool complete = false);
    // Jumps to the end, runs the callbacks and ends the tween.
    void Complete();
    void Pause();
    void Play();
    // Not yet ended (killed or completed), paused or not.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of one loop.
    float Duration() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenRunner;
    Tween(uint32_t slot, uint32_t generation, uint32_t runner) : slot_(slot), generation_(generation), runner_(runner) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0; // 0: never a tween
    uint32_t runner_ = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    // Starts after everything appended so far.
    Sequence& Append(Tween tween);
    // Starts with the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    friend class TweenRunner;
    friend class Tweens;
    explicit Sequence(Tween t) : Tween(t) {}
};

} // namespace Platform
