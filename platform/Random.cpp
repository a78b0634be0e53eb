/*
 * Yields repeatable numbers from four words of state that SetSeed fills and NextUInt32 advances.
 * The other draws map its results, so the order and number of calls decide every later value.
 */
#include "platform/Random.h"

namespace Platform {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31, as a shift by 32 is undefined.
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void Random::SetSeed(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps the top 23 bits: 0 gives 0 and 8388607 gives exactly 1.
float Random::UnitFromBits(uint32_t bits) { return static_cast<float>(bits >> 9) / 8388607.0f; }

int32_t Random::IntFromBits(uint32_t bits, int32_t min, int32_t max) {
    if (max <= min) return min;
    // The high half of bits * span: below span, so max itself never comes out.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // For 10 to 14 the span is 4, and bits 0x80000000 give 10 + 2 = 12.
    return static_cast<int32_t>(min + static_cast<int64_t>((static_cast<uint64_t>(bits) * span) >> 32));
}

float Random::RangeFloatIncl(float min, float max) { return min + (max - min) * UnitFromBits(NextUInt32()); }

int32_t Random::RangeIntExcl(int32_t min, int32_t max) {
    if (max <= min) return min;
    return IntFromBits(NextUInt32(), min, max);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z. Each rejected point costs three more draws.
        Vec3 p{RangeFloatIncl(-1, 1), RangeFloatIncl(-1, 1), RangeFloatIncl(-1, 1)};
        if (p.SqrMagnitude() <= 1) return p;
    }
}

bool Random::Bool() { return (NextUInt32() >> 31) != 0; }

} // namespace Platform
