#pragma once
// What a tap on a button that acts by itself gives back (a vibration, then the button sound), and
// the window manager a widget or window reaches through its client scene.
#include "core/Entity.h"

namespace Quarvel {

class UIComponent;

class UIClickFeedback {
public:
    // The vibration (as the player allows), then the button sound, started without waiting.
    static void VibrateAndSound();
    // The button sound alone, started without waiting; nothing without a sound player.
    static void ButtonSound();
    // The window manager of the entity's client scene, or null.
    static UIComponent* WindowManager(const Entity& entity);
};

} // namespace Quarvel
