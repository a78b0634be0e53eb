#include "platform/Tweens.h"

#include "platform/Graphics.h"
#include "platform/Node.h"

#include <cmath>
#include <memory>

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

float Tweens::InOutQuad(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

std::vector<Vec3> Tweens::CatmullRomSamples(const std::vector<Vec3>& points, int samplesPerSegment) {
    std::vector<Vec3> samples;
    if (points.size() < 2) return points;
    const int steps = samplesPerSegment < 1 ? 1 : samplesPerSegment;
    const size_t last = points.size() - 1;
    auto at = [&](size_t i, int offset) {
        const long index = static_cast<long>(i) + offset;
        return points[static_cast<size_t>(index < 0 ? 0 : (index > static_cast<long>(last) ? static_cast<long>(last) : index))];
    };
    samples.reserve(last * static_cast<size_t>(steps) + 1);
    for (size_t i = 0; i < last; ++i) {
        const Vec3 p0 = at(i, -1), p1 = at(i, 0), p2 = at(i, 1), p3 = at(i, 2);
        for (int j = 0; j < steps; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(steps);
            const float t2 = t * t, t3 = t2 * t;
            auto axis = [&](float a0, float a1, float a2, float a3) {
                return 0.5f * (2 * a1 + (-a0 + a2) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (-a0 + 3 * a1 - 3 * a2 + a3) * t3);
            };
            samples.push_back({axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)});
        }
    }
    samples.push_back(points[last]);
    return samples;
}

namespace {

// The samples with their running lengths, and where along them the move stands.
struct LocalPathState {
    std::vector<Vec3> samples;
    std::vector<float> lengths; // from the first sample to each
    float share = 0;
    float (*ease)(float) = nullptr;

    Vec3 At(float s) const {
        const float total = lengths.back();
        if (total <= 0 || s <= 0) return samples.front();
        if (s >= 1) return samples.back();
        const float want = s * total;
        size_t i = 1;
        while (i < lengths.size() - 1 && lengths[i] < want) ++i;
        const float span = lengths[i] - lengths[i - 1];
        const float f = span > 0 ? (want - lengths[i - 1]) / span : 1;
        const Vec3 a = samples[i - 1], b = samples[i];
        return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
    }
};

} // namespace

Tween Tweens::DoLocalCatmullRomPath(Node* node, const std::vector<Vec3>& points, float duration, float (*ease)(float)) {
    if (node == nullptr || points.empty()) return {};
    auto state = std::make_shared<LocalPathState>();
    state->samples = CatmullRomSamples(points);
    state->ease = ease;
    state->lengths.assign(state->samples.size(), 0);
    for (size_t i = 1; i < state->samples.size(); ++i) {
        const Vec3 a = state->samples[i - 1], b = state->samples[i];
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        state->lengths[i] = state->lengths[i - 1] + std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    Handle<Node> target(node);
    Tween t = To<float>([state] { return state->share; },
                        [state, target](float share) {
                            state->share = share;
                            if (Node* n = target.Get()) n->SetLocalPosition(state->At(state->ease ? state->ease(share) : share));
                        },
                        1.0f, duration);
    t.SetEase(Ease::Linear).SetLink(node);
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
