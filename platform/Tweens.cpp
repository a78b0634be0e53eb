/*
 * Fills in tween records for common kinds of target and computes the samples of Catmull-Rom
 * curves. The target shorthands go through Make, which takes a record from the current runner,
 * links it and stores the end value; those with more data then write it straight into the record.
 * For moves and fades the runner reads the start value later, when the tween starts. Without a
 * runner or target the handle is empty and the record pointer stays null, which the shorthands
 * that use it test.
 */
#include "platform/Tweens.h"

#include "platform/Graphics.h"
#include "platform/Node.h"

#include <cmath>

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
// The end value holds the offset here; when the tween starts, the runner adds it to the position
// found then.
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
        // Start leaves counters alone, so both ends are set here, in the integer field that Apply
        // prints.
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

float Tweens::InOutQuad(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Two parabolas meet at 0.5: t 0.25 gives 0.125 and t 0.75 gives 0.875.
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

std::vector<Vec3> Tweens::CatmullRomSamples(std::span<const Vec3> points, int samplesPerSegment) {
    std::vector<Vec3> samples;
    CatmullRomSamplesInto(points, samples, samplesPerSegment);
    return samples;
}

void Tweens::CatmullRomSamplesInto(std::span<const Vec3> points, std::vector<Vec3>& out, int samplesPerSegment) {
    // The output is cleared before the points are read, so points must not refer to the storage of
    // out.
    out.clear();
    if (points.size() < 2) {
        out.assign(points.begin(), points.end());
        return;
    }
    const int steps = samplesPerSegment < 1 ? 1 : samplesPerSegment;
    const size_t last = points.size() - 1;
    auto at = [&](size_t i, int offset) {
        // Signed arithmetic lets the index become -1 at the first point, where size_t would wrap.
        // The clamp then repeats an end point as its own missing neighbour.
        const long index = static_cast<long>(i) + offset;
        return points[static_cast<size_t>(index < 0 ? 0 : (index > static_cast<long>(last) ? static_cast<long>(last) : index))];
    };
    // Four points at 10 steps give 3 * 10 + 1 = 31 samples.
    out.reserve(last * static_cast<size_t>(steps) + 1);
    for (size_t i = 0; i < last; ++i) {
        const Vec3 p0 = at(i, -1), p1 = at(i, 0), p2 = at(i, 1), p3 = at(i, 2);
        // j stops before steps because t 1 would repeat the next segment's first sample; only the
        // very last point has to be added after the loops.
        for (int j = 0; j < steps; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(steps);
            const float t2 = t * t, t3 = t2 * t;
            auto axis = [&](float a0, float a1, float a2, float a3) {
                // At t 0 this yields a1 and at t 1 it would yield a2, so the curve passes through
                // the given points; a0 and a3 only shape the bend.
                return 0.5f * (2 * a1 + (-a0 + a2) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (-a0 + 3 * a1 - 3 * a2 + a3) * t3);
            };
            out.push_back({axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)});
        }
    }
    out.push_back(points[last]);
}

Tween Tweens::DoLocalCatmullRomPath(Node* node, std::span<const Vec3> points, float duration, float (*ease)(float)) {
    if (node == nullptr || points.empty()) return {};
    TweenRecord* r = nullptr;
    Tween t = Make(TweenChannel::LocalPath, node, TweenValue{}, duration, &r);
    if (r == nullptr) return t;
    CatmullRomSamplesInto(points, r->path);
    r->pathEase = ease;
    // The record's own ease is applied before pathEase, so it is made linear and the motion
    // follows pathEase alone.
    t.SetEase(Ease::Linear);
    return t;
}

Sequence Tweens::MakeSequence() {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) return {};
    // The duration of 0 is not used for timing: a sequence runs by its length, which grows as
    // members are added.
    Tween t = runner->Create(TweenChannel::Sequence, 0);
    return Sequence(t);
}

int Tweens::KillAll(const Object* target, bool complete) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->KillAll(target, complete) : 0;
}

} // namespace Platform
