/*
 * Turns control points into a table of curve samples with their running arc length and answers
 * every query from that table. Length, Evaluate and Project first call EnsureBuilt, which rebuilds
 * when the number of points or closed has changed; moving a point leaves both the same and needs
 * an explicit Rebuild. Samples stay in local space and are converted on the way out, so moving the
 * node needs no rebuild.
 */
#include "platform/Spline.h"

#include "platform/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) * 0.5f;
}

} // namespace

Vec3 Spline::ToWorld(Vec3 local) const { return NodePtr() != nullptr ? GetNode().TransformPoint(local) : local; }

Vec3 Spline::SamplePoint(size_t segment, float t) const {
    const size_t n = points.size();
    auto at = [&](long i) -> Vec3 {
        // The remainder of a negative index is negative, so n is added before the second one: with
        // 4 points, -1 gives 3 and 5 gives 1.
        if (closed) return points[static_cast<size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
        // An open spline repeats its end points as the missing neighbours.
        return points[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    const long i = static_cast<long>(segment);
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

void Spline::Rebuild() {
    // A template lists its points as child nodes.
    if (points.empty() && NodePtr() != nullptr)
        for (Node* child : GetNode().Children()) points.push_back(child->LocalPosition());
    samples_.clear();
    lengths_.clear();
    built_ = true;
    // Doubling leaves the low bit for closed: 4 points give 8 when open and 9 when closed.
    builtFor_ = points.size() * 2 + (closed ? 1 : 0);
    // built_ is already set, so a spline with too few points is not rebuilt on each query.
    if (points.size() < 2) return;
    const size_t segments = closed ? points.size() : points.size() - 1;
    samples_.push_back(points[0]);
    lengths_.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = SamplePoint(s, static_cast<float>(k) / kSamplesPerSegment);
            lengths_.push_back(lengths_.back() + Vec3::Distance(p, samples_.back()));
            samples_.push_back(p);
        }
}

void Spline::EnsureBuilt() const {
    if (!built_ || builtFor_ != points.size() * 2 + (closed ? 1 : 0)) const_cast<Spline*>(this)->Rebuild();
}

float Spline::Length() const {
    EnsureBuilt();
    return lengths_.empty() ? 0.f : lengths_.back();
}

Vec3 Spline::Evaluate(double percent) const {
    EnsureBuilt();
    if (samples_.size() < 2) return NodePtr() != nullptr ? GetNode().Position() : Vec3{};
    if (closed) {
        percent -= std::floor(percent);
    } else {
        percent = std::clamp(percent, 0.0, 1.0);
    }
    const float target = static_cast<float>(percent) * lengths_.back();
    // The lengths never decrease, so a binary search works. With lengths 0, 2, 6 and target 3 it
    // finds i = 2, and t is (3 - 2) / 4 = 0.25.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    if (it == lengths_.begin()) return ToWorld(samples_.front());
    if (it == lengths_.end()) return ToWorld(samples_.back());
    const size_t i = static_cast<size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float t = span > 0 ? (target - lengths_[i - 1]) / span : 0.f;
    return ToWorld(Vec3::Lerp(samples_[i - 1], samples_[i], t));
}

double Spline::Project(Vec3 world) const {
    EnsureBuilt();
    if (samples_.size() < 2 || lengths_.back() <= 0) return 0;
    const Vec3 local = NodePtr() != nullptr ? GetNode().InverseTransformPoint(world) : world;
    float best = std::numeric_limits<float>::max();
    float bestLength = 0;
    for (size_t i = 1; i < samples_.size(); ++i) {
        const Vec3 a = samples_[i - 1], ab = samples_[i] - a;
        const float sq = ab.SqrMagnitude();
        // The clamp keeps the nearest point on this piece, not on its endless line; a piece
        // without length counts as its start.
        const float t = sq > 0 ? std::clamp(Vec3::Dot(local - a, ab) / sq, 0.f, 1.f) : 0.f;
        const float d = (a + ab * t - local).SqrMagnitude();
        if (d < best) {
            best = d;
            bestLength = lengths_[i - 1] + (lengths_[i] - lengths_[i - 1]) * t;
        }
    }
    double percent = bestLength / lengths_.back();
    // The end of a closed spline is its start, so both give 0.
    if (closed && percent >= 1.0) percent = 0;
    return percent;
}

} // namespace Platform
