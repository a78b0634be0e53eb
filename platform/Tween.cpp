/*
 * Holds the easing curves and the handle side of tweens and sequences. Setters, Pause and Play
 * look up the handle's record in the current runner and write into it; ending a tween and building
 * a sequence are left to the runner's own methods. Nothing is cached between calls, so without a
 * runner or a record a call changes nothing and a chain of setters still runs through.
 */
#include "platform/Tween.h"

#include "platform/TweenRunner.h"

#include <cmath>

namespace Platform {

float Evaluate(Ease ease, float t) {
    // Both ends are exact and anything outside is held to them. In between, `u` is the part still
    // to go: at t = 0.25 InQuad gives 0.0625 and OutQuad 1 - 0.75 * 0.75 = 0.4375.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float u = 1 - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::OutQuart: return 1 - u * u * u * u;
    case Ease::OutCirc: return std::sqrt(1 - u * u);
    }
    return t;
}

namespace {
TweenRecord* Lookup(const Tween& t) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->Find(t) : nullptr;
}
} // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Lookup(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started or belongs to a sequence. `delayLeft` is set along with
    // `delay`, so a new delay counts from its full length; a negative one becomes 0.
    if (TweenRecord* r = Lookup(*this); r && !r->started && !r->ownedBySequence) {
        r->delay = seconds > 0 ? seconds : 0;
        r->delayLeft = r->delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* r = Lookup(*this)) {
        // Any negative count is stored as -1, so -3 loops without end too.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool independent) {
    if (TweenRecord* r = Lookup(*this)) r->independent = independent;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* r = Lookup(*this); r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::SetLink(Object* target) {
    if (TweenRecord* r = Lookup(*this)) {
        r->target = Handle<Object>(target);
        r->targetKey = target;
        // Tells a tween whose target was destroyed from one that never had a target; a null target
        // unlinks.
        r->linked = target != nullptr;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Lookup(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Lookup(*this)) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->Kill(*this, complete);
}

void Tween::Complete() {
    if (TweenRunner* runner = TweenRunner::Current()) runner->Complete(*this);
}

void Tween::Pause() {
    if (TweenRecord* r = Lookup(*this)) r->paused = true;
}

void Tween::Play() {
    if (TweenRecord* r = Lookup(*this)) r->paused = false;
}

bool Tween::IsActive() const { return Lookup(*this) != nullptr; }

bool Tween::IsPlaying() const {
    TweenRecord* r = Lookup(*this);
    return r && !r->paused;
}

float Tween::Duration() const {
    TweenRecord* r = Lookup(*this);
    if (!r) return 0;
    // A sequence keeps its time in `length`, not in `duration`. A stale handle gives 0.
    return r->channel == TweenChannel::Sequence ? static_cast<float>(r->length) : r->duration;
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->SequenceAdd(*this, tween, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->SequenceAdd(*this, tween, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->SequenceInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) return *this;
    // The callback rides on an entry of zero duration as its complete callback, so it takes its
    // place in the sequence like an appended tween.
    Tween entry = runner->Create(TweenChannel::Callback, 0);
    entry.OnComplete(std::move(callback));
    runner->SequenceAdd(*this, entry, false);
    return *this;
}

} // namespace Platform
