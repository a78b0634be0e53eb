#pragma once
// A seeded random source whose draws are the same on every device and with every standard
// library: a xoshiro128** generator seeded through splitmix64, and fixed mappings from its 32-bit
// draws to the values the game asks for (no standard distributions, whose results differ between
// libraries). A simulation that must replay owns one and seeds it at its start.
#include "platform/Math.h"

#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed);
    uint32_t NextUInt32();

    // min + (max - min) * t, t from 0 to 1 with both ends reachable (23 bits of a draw).
    float RangeFloatIncl(float min, float max);
    // min <= r < max; min when max <= min (no draw is taken then).
    int32_t RangeIntExcl(int32_t min, int32_t max);
    // A point of the unit ball, uniform in its volume (rejection from the enclosing cube).
    Vec3 InsideUnitSphere();
    // The top bit of a draw.
    bool Bool();

    // The mappings on their own, for a draw already made.
    static float UnitFromBits(uint32_t bits);
    static int32_t IntFromBits(uint32_t bits, int32_t min, int32_t max);

private:
    uint32_t s_[4] = {};
};

} // namespace Platform
