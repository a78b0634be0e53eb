#pragma once

namespace Quarvel {

// Three-component vector as the tables store it (positions, rotations in degrees, scales).
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

} // namespace Quarvel
