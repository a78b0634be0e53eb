#pragma once
// What the gear-shift window shows, in numbers, on its root object: a front end that prints the
// window as text reads the gauge, the countdown and the dashboard from here. The window writes it
// every frame; nothing else does.
#include "platform/Component.h"
#include "tables/TableEnums.h"

namespace Quarvel {

class SecondaryPlayReadout final : public Platform::Behaviour {
    PLATFORM_COMPONENT(SecondaryPlayReadout, Platform::Behaviour)
public:
    bool race = false;    // a race is shown
    bool driving = false; // the player's car plays
    float gauge = 0;      // the start gauge before the go, the needle after
    ShiftType zone = ShiftType::None;
    bool bands = false; // the band edges below hold (none in the top gear)
    float orangeFrom = 0, greenFrom = 0, greenTo = 0, orangeTo = 0;
    int countDown = -1; // ticks left, 0 at the go, -1 before the countdown
    int gear = 1;
    int speed = 0;
    int place = 0; // 0 without both cars
    float playerProgress = 0, enemyProgress = 0;
    bool finished = false, won = false;
    bool paused = false; // the first-race guide holds the race
};

} // namespace Quarvel
