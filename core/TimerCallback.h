#pragma once

namespace Quarvel {

class Entity;

// The argument of timer callbacks: the entity the timer calls back. The timer clock holds the
// entity for the length of the call.
struct TimerCallback {
    Entity* Args = nullptr;
};

} // namespace Quarvel
