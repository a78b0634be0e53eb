#pragma once
// The tween shorthands: typed value tweens through a getter and setter, and the moves, turns,
// fades and counters of nodes and graphics. Each returns the handle of a running tween (a stale
// handle when there is no host). Node and graphic shorthands are linked to their target: the
// tween dies silently with it, and KillAll(target) finds it.
#include "platform/Math.h"
#include "platform/Tween.h"
#include "platform/TweenRunner.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class AlphaGroup;
class Graphic;
class Image;
class Node;
class TextLabel;

// How a typed value goes into and out of the runner's four-double value.
template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
    static constexpr TweenValueType type = TweenValueType::Float;
    static TweenValue To(float v) { TweenValue t; t.v[0] = v; return t; }
    static float From(const TweenValue& t) { return static_cast<float>(t.v[0]); }
};
template <>
struct TweenTraits<double> {
    static constexpr TweenValueType type = TweenValueType::Double;
    static TweenValue To(double v) { TweenValue t; t.v[0] = v; return t; }
    static double From(const TweenValue& t) { return t.v[0]; }
};
template <>
struct TweenTraits<int> {
    static constexpr TweenValueType type = TweenValueType::Int;
    static TweenValue To(int v) { TweenValue t; t.i = v; t.v[0] = v; return t; }
    static int From(const TweenValue& t) { return static_cast<int>(t.i); }
};
template <>
struct TweenTraits<int64_t> {
    static constexpr TweenValueType type = TweenValueType::Int64;
    static TweenValue To(int64_t v) { TweenValue t; t.i = v; t.v[0] = static_cast<double>(v); return t; }
    static int64_t From(const TweenValue& t) { return t.i; }
};
template <>
struct TweenTraits<Vec2> {
    static constexpr TweenValueType type = TweenValueType::Vec2;
    static TweenValue To(Vec2 v) { TweenValue t; t.v[0] = v.x; t.v[1] = v.y; return t; }
    static Vec2 From(const TweenValue& t) { return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1])}; }
};
template <>
struct TweenTraits<Vec3> {
    static constexpr TweenValueType type = TweenValueType::Vec3;
    static TweenValue To(Vec3 v) { TweenValue t; t.v[0] = v.x; t.v[1] = v.y; t.v[2] = v.z; return t; }
    static Vec3 From(const TweenValue& t) {
        return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2])};
    }
};
template <>
struct TweenTraits<Vec4> {
    static constexpr TweenValueType type = TweenValueType::Vec4;
    static TweenValue To(Vec4 v) { TweenValue t; t.v[0] = v.x; t.v[1] = v.y; t.v[2] = v.z; t.v[3] = v.w; return t; }
    static Vec4 From(const TweenValue& t) {
        return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2]), static_cast<float>(t.v[3])};
    }
};
template <>
struct TweenTraits<Color> {
    static constexpr TweenValueType type = TweenValueType::Vec4;
    static TweenValue To(Color c) { TweenValue t; t.v[0] = c.r; t.v[1] = c.g; t.v[2] = c.b; t.v[3] = c.a; return t; }
    static Color From(const TweenValue& t) {
        return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2]), static_cast<float>(t.v[3])};
    }
};

class Tweens {
public:
    // A value tween of T (float, double, int, int64_t, Vec2, Vec3, Vec4, Color). The getter and
    // setter are kept as given: small trivially copyable ones (a pointer capture) are stored in
    // the record without allocating.
    template <class T, class Getter, class Setter>
        requires std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, T>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
        TweenRunner* runner = TweenRunner::Current();
        if (!runner) return {};
        Tween t = runner->Create(TweenChannel::Custom, duration);
        TweenRecord* r = runner->Find(t);
        r->type = TweenTraits<T>::type;
        r->end = TweenTraits<T>::To(end);
        r->getter = [g = std::move(getter)]() mutable { return TweenTraits<T>::To(g()); };
        r->setter = [s = std::move(setter)](const TweenValue& v) mutable { s(TweenTraits<T>::From(v)); };
        return t;
    }

    static Tween DoMove(Node* node, Vec3 end, float duration);
    static Tween DoLocalMove(Node* node, Vec3 end, float duration);
    // The anchored position of a rectangle (the local position of a plain node).
    static Tween DoAnchorPos(Node* node, Vec2 end, float duration);
    // A move by `offset` from where the node stands when the tween starts.
    static Tween DoMoveBy(Node* node, Vec3 offset, float duration);
    static Tween DoRotate(Node* node, Vec3 eulerEnd, float duration);
    static Tween DoLocalRotate(Node* node, Vec3 eulerEnd, float duration);
    static Tween DoScale(Node* node, Vec3 end, float duration);
    static Tween DoScale(Node* node, float end, float duration) { return DoScale(node, Vec3{end, end, end}, duration); }
    static Tween DoFade(Graphic* graphic, float endAlpha, float duration);
    static Tween DoFade(AlphaGroup* group, float endAlpha, float duration);
    static Tween DoFillAmount(Image* image, float end, float duration);
    static Tween DoMaterialFloat(Graphic* graphic, const std::string& property, float end, float duration);
    // The label shows the integers from `from` to `to`.
    static Tween DoCounter(TextLabel* label, int64_t from, int64_t to, float duration);
    // The label shows `text` letter by letter (code points).
    static Tween DoText(TextLabel* label, const std::string& text, float duration);
    // World-position move through the waypoints, at an even speed along the path.
    static Tween DoPath(Node* node, const std::vector<Vec3>& waypoints, float duration);
    // Local-position move through the points along a Catmull-Rom curve (ends clamped), sampled
    // 10 times a segment, at an even speed along the samples, without turning the node. `ease`
    // maps the linear share of the duration onto the share of the length (none: linear). The
    // samples live in the tween's pooled record: a warm runner makes it without allocating.
    static Tween DoLocalCatmullRomPath(Node* node, std::span<const Vec3> points, float duration, float (*ease)(float) = nullptr);
    // The curve's samples: 10 a segment from each point, then the last point.
    static std::vector<Vec3> CatmullRomSamples(std::span<const Vec3> points, int samplesPerSegment = 10);
    // The same samples, written over `out` (its room kept).
    static void CatmullRomSamplesInto(std::span<const Vec3> points, std::vector<Vec3>& out, int samplesPerSegment = 10);
    // Quadratic ease in and out of t in [0, 1].
    static float InOutQuad(float t);
    // Local-position shake around where the node stands: `vibrato` shakes per second of random
    // offsets up to `strength`, fading out, back at the start when it ends. The same seed gives
    // the same shake.
    static Tween DoShakePosition(Node* node, float duration, float strength, int vibrato, uint64_t seed);

    static Sequence MakeSequence();
    // Ends every tween linked to the target; returns how many.
    static int KillAll(const Object* target, bool complete = false);
};

} // namespace Platform
