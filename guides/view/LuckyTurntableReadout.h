#pragma once
// What a node of the turntable window stands for, in plain facts: a slice and its prize, the
// spins left, or the wheel turning or landed. The window keeps them current; readers of the
// screen that see no pictures take them from here.
#include "platform/Component.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class LuckyTurntableReadout final : public Platform::Behaviour {
public:
    enum class Role { Slice, SpinsLeft, Wheel };

    Role role = Role::Slice;
    // Slice: its place on the wheel; Wheel: the slice the last spin landed on, -1 before any.
    int32_t slice = -1;
    // "$ 240", "gems 5": the slice's prize, or the prize of the slice landed on.
    std::string prize;
    int32_t left = 0; // SpinsLeft
    int32_t max = 0;  // SpinsLeft
    bool turning = false; // Wheel
};

} // namespace Quarvel
