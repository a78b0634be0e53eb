#pragma once
// The events of the runtime core.

namespace Quarvel {

// The code loader has loaded the game's classes.
struct CodeLoadCompleteEvent {};
// The root scene exists; its components are added by the handlers.
struct AfterCreateRootScene {};
struct AfterCreateClientScene {};
struct SceneChangeStart {};
struct AfterCreateCurrentScene {};
struct SceneChangeFinish {};
// The application gained (true) or lost focus.
struct AppFocusEvent {
    bool isFocus = false;
};
// The application was paused (true) or resumed.
struct AppPauseEvent {
    bool isPause = false;
};
struct TimeScaleRefreshEvent {};

} // namespace Quarvel
