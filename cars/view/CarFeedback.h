#pragma once
// The haptic pulse and one-shot sounds the car's views and widget play.
#include <string>

namespace Quarvel {

class CarFeedback {
public:
    // The root scene's vibration service.
    static void Vibrate();
    // Fire-and-forget, where there is a sound player.
    static void PlaySound(const std::string& key);
};

} // namespace Quarvel
