#include "platform/Tweens.h"

#include "platform/Graphics.h"
#include "platform/Node.h"

namespace Platform {

namespace {

// A tween of one channel, linked to its target; a stale handle without a host or target.
Tween Make(TweenChannel channel, Object* target, TweenValue end, float duration, TweenRecord** out = nullptr) {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner || target == nullptr) return {};
    Tween t = runner->Create(channel, duration);
    t.SetLink(target);
    TweenRecord* r = runner->Find(t);
    r->end = end;
    if (out) *out = r;
    return t;
}

} // namespace

Tween Tweens::DoMove(Node* node, Vec3 end, float duration) { return Make(TweenChannel::Position, node, TweenValue::Of(end), duration); }
Tween Tweens::DoLocalMove(Node* node, Vec3 end, float duration) {
    return Make(TweenChannel::LocalPosition, node, TweenValue::Of(end), duration);
}
Tween Tweens::DoAnchorPos(Node* node, Vec2 end, float duration) {
    return Make(TweenChannel::AnchoredPosition, node, TweenValue::Of(Vec3(end)), duration);
}
Tween Tweens::DoMoveBy(Node* node, Vec3 offset, float duration) { return DoMove(node, offset, duration).SetRelative(); }
Tween Tweens::DoRotate(Node* node, Vec3 eulerEnd, float duration) {
    return Make(TweenChannel::Rotation, node, TweenValue::Of(eulerEnd), duration);
}
Tween Tweens::DoLocalRotate(Node* node, Vec3 eulerEnd, float duration) {
    return Make(TweenChannel::LocalRotation, node, TweenValue::Of(eulerEnd), duration);
}
Tween Tweens::DoScale(Node* node, Vec3 end, float duration) { return Make(TweenChannel::Scale, node, TweenValue::Of(end), duration); }
Tween Tweens::DoFade(Graphic* graphic, float endAlpha, float duration) {
    return Make(TweenChannel::GraphicAlpha, graphic, TweenValue::Of(endAlpha), duration);
}
Tween Tweens::DoFade(AlphaGroup* group, float endAlpha, float duration) {
    return Make(TweenChannel::GroupAlpha, group, TweenValue::Of(endAlpha), duration);
}
Tween Tweens::DoFillAmount(Image* image, float end, float duration) {
    return Make(TweenChannel::FillAmount, image, TweenValue::Of(end), duration);
}

Tween Tweens::DoMaterialFloat(Graphic* graphic, const std::string& property, float end, float duration) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenChannel::MaterialFloat, graphic, TweenValue::Of(end), duration, &r);
    if (r) r->name = property;
    return t;
}

Tween Tweens::DoCounter(TextLabel* label, int64_t from, int64_t to, float duration) {
    TweenRecord* r = nullptr;
    TweenValue end;
    end.i = to;
    Tween t = Make(TweenChannel::Counter, label, end, duration, &r);
    if (r) {
        r->type = TweenValueType::Int64;
        r->from.i = from;
        r->to.i = to;
    }
    return t;
}

Tween Tweens::DoText(TextLabel* label, const std::string& text, float duration) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenChannel::Typing, label, TweenValue{}, duration, &r);
    if (r) {
        r->text = text;
        r->from = TweenValue::Of(0);
        r->to = TweenValue::Of(1);
    }
    return t;
}

Tween Tweens::DoPath(Node* node, const std::vector<Vec3>& waypoints, float duration) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenChannel::Path, node, TweenValue{}, duration, &r);
    if (r) r->path.assign(waypoints.begin(), waypoints.end());
    return t;
}

Tween Tweens::DoShakePosition(Node* node, float duration, float strength, int vibrato, uint64_t seed) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenChannel::Shake, node, TweenValue{}, duration, &r);
    if (r) {
        r->strength = strength;
        r->vibrato = vibrato < 1 ? 1 : vibrato;
        r->seed = seed;
        r->ease = Ease::Linear;
    }
    return t;
}

Sequence Tweens::MakeSequence() {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) return {};
    Tween t = runner->Create(TweenChannel::Sequence, 0);
    return Sequence(t);
}

int Tweens::KillAll(const Object* target, bool complete) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->KillAll(target, complete) : 0;
}

} // namespace Platform
