#pragma once
#include "platform/Math.h"

namespace Quarvel {

// A rectangle by its four corners: front left, front right, back left, back right. The geometry
// of MathLibrary reads only their x and y.
struct Rectangle {
    Platform::Vec3 FL;
    Platform::Vec3 FR;
    Platform::Vec3 BL;
    Platform::Vec3 BR;

    Rectangle() = default;
    Rectangle(Platform::Vec3 fl, Platform::Vec3 fr, Platform::Vec3 bl, Platform::Vec3 br)
        : FL(fl), FR(fr), BL(bl), BR(br) {}
    bool operator==(const Rectangle&) const = default;
};

} // namespace Quarvel
