#pragma once
// Builds the engine scenes of the game on the platform host: "Launch" with the launcher, and
// "Game" with the entry object at "/Global", its window-layer roots and the console gesture.
namespace Platform {
class Host;
}

namespace Vorlane {

void RegisterScenes(Platform::Host& host);

} // namespace Vorlane
