#pragma once
// A curve over time from keys: each key holds a time, a value and the slopes going in and out.
// Between two keys the curve is the cubic Hermite spline of their values and slopes; before the
// first key it holds the first value, after the last the last; a curve without keys is 0.
// Keys are kept in ascending time; a template with keys out of order is refused.
#include <cstddef>
#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    std::size_t Length() const { return keys_.size(); }
    // True when every key's time is above the one before it.
    static bool Ordered(const std::vector<Keyframe>& keys);

private:
    std::vector<Keyframe> keys_;
};

} // namespace Platform
