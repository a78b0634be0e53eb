/*
 * Implements the rotation, smoothing, integer conversion and colour text parts of the value types.
 * Rotations are built from half angles and combined by quaternion products, and degenerate input
 * such as a zero quaternion falls back to identity instead of dividing by zero. Nothing here keeps
 * state; SmoothDamp's velocity belongs to the caller.
 */
#include "platform/Math.h"

#include <cstdio>

namespace Platform {

// A quaternion stores the half angle: 90 degrees about Y gives about (0, 0.707, 0, 0.707). A zero
// axis normalises to zero, leaving only w, which turns nothing.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Values a hair below 360 read as 0, so round trips of 0 stay 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
} // namespace

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float sx = -m12;
    // Rounding can push the sine slightly past 1, and asin would then return NaN.
    if (sx > 1) sx = 1;
    if (sx < -1) sx = -1;
    float ex = std::asin(sx);
    float ey, ez;
    // Within about a quarter degree of straight up or down, Y and Z turn about the same line and
    // only their combination can be read. Euler(90, 30, 10) comes back as about (90, 20, 0), the
    // same rotation.
    if (std::fabs(sx) > 0.99999f) { // gimbal lock: put the whole turn into Y
        ez = 0;
        ey = std::atan2(-m20, m00);
    } else {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

// Dividing the conjugate by the squared length makes this a true inverse even when the quaternion
// is not of unit length.
Quat Quat::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as the same rotation, so the result stays within 0 to
    // 180. The clamp keeps rounding from handing acos a value above 1.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 1) d = 1;
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Forward runs along up: turn from +Z onto it about the axis that joins them.
        Vec3 axis = Vec3::Cross({0, 0, 1}, f);
        // Here forward also lies on the Z axis, so the cross product gives no axis: +Z needs no
        // turn and -Z takes a half turn about Y.
        if (axis.SqrMagnitude() < 1e-12f) return f.z > 0 ? Identity() : AngleAxis(180, {0, 1, 0});
        // For forward (0, 1, 0) the axis is (-1, 0, 0) and the angle 90, which swings +Z up onto
        // +Y.
        return AngleAxis(std::acos(std::fmax(-1.0f, std::fmin(1.0f, f.z))) * kRadToDeg, axis);
    }
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f of the rotation matrix to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is surely not small, since s is four times
    // that component and divides the others. The identity matrix has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // The shorter way round: q and -q are the same rotation.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = current - target;
    // Limiting the gap is what caps the speed: with maxSpeed 10 and smoothTime 0.5, a gap of 20 is
    // treated as 5, and the target is moved to match. The true target is kept for the overshoot
    // test.
    change = std::fmax(-maxChange, std::fmin(maxChange, change));
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((originalTarget - current > 0) == (result > originalTarget)) {
        result = originalTarget;
        velocity = 0;
    }
    return result;
}

int32_t CheckedTrunc(float value) {
    if (!std::isfinite(value)) return 0;
    // 2^31 is exact as a float while INT32_MAX is not, so the comparison is against 2^31. Casting
    // a value outside the range would be undefined behaviour.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The formula assumes a unit quaternion; other lengths distort the vector.
Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u the vector part.
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// out is written only once every digit has been accepted, so a failed parse leaves it as it was.
bool Color::Parse(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // i steps over digit pairs, so i / 2 is the channel. Seven characters fill three channels and
    // leave alpha at 1; "80" gives 128 / 255, about 0.502.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string Color::ToHex() const {
    // Clamping first keeps each channel to two hex digits. 0.5 becomes 127.5, which rounds to 128
    // and prints as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace Platform
